/*
 * Builds log time stamps from zero-padded fields.
 */
#include "title/LogTime.h"

namespace {

// Fills from the right and drops leading digits that do not fit: 7 in three digits gives "007",
// 2024 in two gives "24".
void AppendNumber(std::u16string& out, int value, int digits) {
  std::u16string text(size_t(digits), u'0');
  for (int i = digits - 1; i >= 0 && value > 0; --i, value /= 10)
    text[size_t(i)] = char16_t(u'0' + value % 10);
  out += text;
}

}  // namespace

std::u16string FormatLogTime(const platform::LocalTime& time, char timeSeparator) {
  // Going through unsigned char keeps a byte such as 0xA0 at U+00A0; a signed char would extend it
  // to U+FFA0.
  const char16_t sep = char16_t(static_cast<unsigned char>(timeSeparator));
  std::u16string out;
  AppendNumber(out, time.day, 2);
  out += u'.';
  AppendNumber(out, time.month, 2);
  out += u'.';
  AppendNumber(out, time.year, 4);
  out += u' ';
  AppendNumber(out, time.hour, 2);
  out += sep;
  AppendNumber(out, time.minute, 2);
  out += sep;
  AppendNumber(out, time.second, 2);
  out += sep;
  AppendNumber(out, time.millisecond, 3);
  return out;
}

std::u16string LogTimeNow() { return FormatLogTime(platform::NowLocal(), platform::TimeSeparator()); }
