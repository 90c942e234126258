#include "logging/LogTime.h"

namespace {

void AppendNumber(std::string& out, int value, int digits) {
  const size_t at = out.size();
  out.append(size_t(digits), '0');
  for (int i = digits - 1; i >= 0 && value > 0; --i, value /= 10)
    out[at + size_t(i)] = char('0' + value % 10);
}

// The separator as the system gives it, a byte read as the character of
// that number.
void AppendSeparator(std::string& out, char separator) {
  const auto c = static_cast<unsigned char>(separator);
  if (c < 0x80) {
    out += separator;
  } else {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string FormatLogTime(const platform::LocalTime& time, char timeSeparator) {
  std::string out;
  out.reserve(23);
  AppendNumber(out, time.day, 2);
  out += '.';
  AppendNumber(out, time.month, 2);
  out += '.';
  AppendNumber(out, time.year, 4);
  out += ' ';
  AppendNumber(out, time.hour, 2);
  AppendSeparator(out, timeSeparator);
  AppendNumber(out, time.minute, 2);
  AppendSeparator(out, timeSeparator);
  AppendNumber(out, time.second, 2);
  AppendSeparator(out, timeSeparator);
  AppendNumber(out, time.millisecond, 3);
  return out;
}

std::string LogTimeNow() { return FormatLogTime(platform::NowLocal(), platform::TimeSeparator()); }
