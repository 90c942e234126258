#pragma once
// Conversions between the module's UTF-16 texts, UTF-8 and the system's
// 8-bit code page (Windows-1252 here).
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

}  // namespace platform
