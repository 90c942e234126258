#include "title/Situation.h"

#include <limits>

int32_t ParseSituation(std::u16string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    negative = text[0] == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  // Accumulated as a negative number, whose range holds the 32-bit minimum.
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 - (c - u'0');
    if (value < std::numeric_limits<int32_t>::min()) return 0;
  }
  if (!negative) {
    if (-value > std::numeric_limits<int32_t>::max()) return 0;
    value = -value;
  }
  return static_cast<int32_t>(value);
}
