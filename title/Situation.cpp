#include "title/Situation.h"

#include <charconv>

int32_t ParseSituation(std::string_view text) {
  // std::from_chars takes a "-" but not a "+": a "+" is dropped first, and a
  // sign after it refused.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return 0;
  }
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end ? value : 0;
}
