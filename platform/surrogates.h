#pragma once
// UTF-16 surrogates, for the conversions of this folder: a pair is one
// character, a lone half is none.
#include <cstddef>
#include <string_view>

namespace platform {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when text[i] starts a well-formed surrogate pair.
constexpr bool IsSurrogatePairAt(std::u16string_view text, size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
}

}  // namespace platform
