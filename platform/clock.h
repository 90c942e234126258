#pragma once
// Local wall-clock time with milliseconds, and the millisecond tick counter.
#include <cstdint>

namespace platform {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

LocalTime NowLocal();
// Local time of a file-system timestamp given in seconds since the epoch.
LocalTime ToLocal(int64_t unixSeconds);
// Milliseconds since the system started, cut to 32 bits.
uint32_t TickCount();
// The regional separator between hours, minutes and seconds.
char TimeSeparator();

}  // namespace platform
