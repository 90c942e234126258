#include <cstdint>

#include "platform/codepage.h"
#include "platform/surrogates.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Texts are mostly ASCII: the leading ASCII run is found a block at a time
// (a loop the compiler can vectorize) and copied without decoding.
constexpr size_t kBlock = 16;

template <typename Unit>
size_t AsciiPrefix(const Unit* text, size_t size) {
  size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) {
    uint32_t any = 0;
    for (size_t k = 0; k < kBlock; ++k) any |= static_cast<uint32_t>(text[i + k]);
    if (any >= 0x80) break;
  }
  while (i < size && static_cast<uint32_t>(text[i]) < 0x80) ++i;
  return i;
}

// The code point at text[i] and how many units it takes; a lone surrogate is
// the replacement character.
char32_t CodePointAt(std::u16string_view text, size_t i, size_t& units) {
  const char32_t c = text[i];
  units = 1;
  if (IsSurrogatePairAt(text, i)) {
    units = 2;
    return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c;
}

size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* WriteUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

char16_t* WriteUtf16(char16_t* out, char32_t c) {
  if (c < 0x10000) {
    *out++ = static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 | (c >> 10));
    *out++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
  return out;
}

// The code point of the well-formed UTF-8 sequence at text[i] and its length,
// or 0 for a byte that starts none (truncated, bad continuation, overlong,
// surrogate or beyond U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(text[i]);
  const size_t len = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
  if (len == 0 || i + len > text.size()) return 0;
  c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto cb = static_cast<unsigned char>(text[i + k]);
    if ((cb & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cb & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  const size_t ascii = AsciiPrefix(text.data(), text.size());
  // The exact length first, so that the text is written into one buffer.
  size_t size = ascii;
  for (size_t i = ascii, units = 0; i < text.size(); i += units)
    size += Utf8Length(CodePointAt(text, i, units));
  std::string out(size, '\0');
  char* p = out.data();
  for (size_t i = 0; i < ascii; ++i) p[i] = static_cast<char>(text[i]);
  p += ascii;
  for (size_t i = ascii, units = 0; i < text.size(); i += units)
    p = WriteUtf8(p, CodePointAt(text, i, units));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  const size_t ascii = AsciiPrefix(text.data(), text.size());
  // Never more units than bytes: one buffer of the input's length, cut to
  // what was written.
  std::u16string out(text.size(), u'\0');
  char16_t* const begin = out.data();
  for (size_t i = 0; i < ascii; ++i) begin[i] = static_cast<unsigned char>(text[i]);
  char16_t* p = begin + ascii;
  size_t i = ascii;
  while (i < text.size()) {
    char32_t c = 0;
    const size_t len = DecodeUtf8(text, i, c);
    if (len == 0) {
      *p++ = static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    p = WriteUtf16(p, c);
    i += len;
  }
  out.resize(static_cast<size_t>(p - begin));
  return out;
}

}  // namespace platform
