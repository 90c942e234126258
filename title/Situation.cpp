/*
 * Reads a signed decimal number strictly, so one bad character turns the whole text into 0.
 */
#include "title/Situation.h"

#include <limits>

int32_t ParseSituation(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  // Accumulated as a negative number, whose range holds the 32-bit minimum.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 - (c - '0');
    // Checking after each digit stops long input before the 64-bit value can overflow.
    if (value < std::numeric_limits<int32_t>::min()) return 0;
  }
  if (!negative) {
    // 2147483648 gives 0 here, while -2147483648 is kept.
    if (-value > std::numeric_limits<int32_t>::max()) return 0;
    value = -value;
  }
  return static_cast<int32_t>(value);
}
