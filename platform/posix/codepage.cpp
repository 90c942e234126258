#include "platform/codepage.h"

#include <array>

#include "platform/surrogates.h"

namespace platform {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value as the system does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte of the code page as its UTF-16 unit.
constexpr std::array<char16_t, 256> kCp1252 = [] {
  std::array<char16_t, 256> table{};
  for (size_t b = 0; b < table.size(); ++b) {
    const bool high = b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0;
    table[b] = high ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
  }
  return table;
}();

}  // namespace

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out(text.size(), '\0');
  char* const begin = out.data();
  char* p = begin;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      *p++ = static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    for (size_t b = 0x80; b <= 0x9F; ++b) {
      if (kCp1252[b] == c) mapped = static_cast<char>(b);
    }
    // A surrogate pair is one character and gets one '?'.
    if (IsSurrogatePairAt(text, i)) ++i;
    *p++ = mapped;
  }
  out.resize(static_cast<size_t>(p - begin));
  return out;
}

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  char16_t* p = out.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = kCp1252[static_cast<unsigned char>(text[i])];
  return out;
}

}  // namespace platform
