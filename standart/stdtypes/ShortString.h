#pragma once
// A length byte followed by up to 255 8-bit characters: the form in which the
// error library and the exception interfaces pass texts and class names.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct TShortString {
  uint8_t Length;
  char Chars[255];
};
#pragma pack(pop)
static_assert(sizeof(TShortString) == 256);

// Stores text cut to 255 characters.
inline void SetShortString(TShortString& target, std::string_view text) {
  const size_t n = std::min<size_t>(text.size(), sizeof target.Chars);
  target.Length = static_cast<uint8_t>(n);
  if (n > 0) std::memcpy(target.Chars, text.data(), n);
}

inline std::string GetShortString(const TShortString& source) {
  return std::string(source.Chars, source.Length);
}
