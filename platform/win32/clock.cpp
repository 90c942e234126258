/*
 * Reads the local wall clock, converts Unix seconds to local time, and supplies a tick counter and
 * the user's time separator. Both time functions go through a SYSTEMTIME, whose weekday is
 * dropped.
 */
#include "platform/clock.h"

#include <windows.h>

namespace platform {

namespace {

LocalTime FromSystemTime(const SYSTEMTIME& st) {
  return LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;

}  // namespace

LocalTime NowLocal() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return FromSystemTime(st);
}

LocalTime ToLocal(int64_t unixSeconds) {
  // Unix second 0 becomes 116444736000000000 ticks; FILETIME takes them as two 32-bit halves, low
  // half first.
  const int64_t ticks = unixSeconds * 10000000LL + kEpochDifference;
  FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utcTime{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local))
    return LocalTime{};
  return FromSystemTime(local);
}

// Milliseconds since system start, wrapping to 0 after about 49.7 days.
uint32_t TickCount() { return GetTickCount(); }

char TimeSeparator() {
  wchar_t separator[4] = {};
  // An ASCII separator is the only kind a log line can take unchanged.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 4) > 0 && separator[0] > 0 &&
      separator[0] < 0x80)
    return static_cast<char>(separator[0]);
  return ':';
}

}  // namespace platform
