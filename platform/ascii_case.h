#pragma once
// Names compared without regard to the case of ASCII letters, whatever the
// process's locale: resource names, log file names, a delivery's command,
// exception class names. Every other byte compares as it is.
#include <algorithm>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Where `part` first stands in `text`, or npos.
constexpr size_t FindIgnoringAsciiCase(std::string_view text, std::string_view part) {
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
  return found == text.end() && !part.empty() ? std::string_view::npos
                                              : static_cast<size_t>(found - text.begin());
}

}  // namespace platform
