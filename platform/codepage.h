#pragma once
// Conversions between the module's UTF-16 texts, UTF-8 and the system's
// 8-bit code page (Windows-1252 here).
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Characters the code page lacks become '?'.
std::string Utf16ToAnsi(std::u16string_view text);
std::u16string AnsiToUtf16(std::string_view text);

// A code page by its Windows number and the names a document's XML
// declaration may give it, the canonical one first.
struct NamedCodePage {
  unsigned number;
  std::span<const char* const> names;
};

// The named code pages that this platform converts itself because the XML
// engine cannot read them here: empty where the engine reads them all itself
// (through iconv). Each is single-byte (one byte, one character) and present
// on this system.
std::span<const NamedCodePage> SystemCodePages();

// The bytes of code page `codePage` as UTF-16. `valid` tells whether the
// code page defines them all: what it does not define is replaced as the
// system replaces it. A code page the system does not have gives an empty
// text and `valid` false.
std::u16string CodePageToUtf16(unsigned codePage, std::string_view bytes, bool& valid);

}  // namespace platform
