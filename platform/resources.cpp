#include "platform/resources.h"

#include <algorithm>

namespace platform {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

std::optional<std::string_view> FindResourceIn(std::span<const ResourceEntry> table, std::string_view name) {
  for (const ResourceEntry& entry : table) {
    if (EqualIgnoringAsciiCase(entry.name, name)) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace platform
