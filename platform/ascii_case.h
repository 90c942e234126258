#pragma once
// Names compared without regard to the case of ASCII letters, whatever the
// process's locale: resource names, log file names, a delivery's command.
// Every other character compares as it is.
#include <algorithm>
#include <string_view>

namespace platform {

template <class Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

namespace detail {
template <class Char>
constexpr bool SameAsciiLower(Char a, Char b) {
  return AsciiLower(a) == AsciiLower(b);
}
}  // namespace detail

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, detail::SameAsciiLower<char>);
}

// Where `part` first stands in `text`, or npos.
constexpr size_t FindIgnoringAsciiCase(std::string_view text, std::string_view part) {
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), detail::SameAsciiLower<char>);
  return found == text.end() && !part.empty() ? std::string_view::npos : size_t(found - text.begin());
}

}  // namespace platform
