// Local time, the tick counter and the time separator of the log's stamps.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

bool SameSecond(const platform::LocalTime& local, const std::tm& tm) {
  return local.year == tm.tm_year + 1900 && local.month == tm.tm_mon + 1 && local.day == tm.tm_mday &&
         local.hour == tm.tm_hour && local.minute == tm.tm_min && local.second == tm.tm_sec;
}

TEST(Clock, NowIsTheCLibrarysLocalTimeOfTheCurrentSecond) {
  const time_t before = std::time(nullptr);
  const platform::LocalTime now = platform::NowLocal();
  const time_t after = std::time(nullptr);
  bool matched = false;
  for (time_t t = before; t <= after && !matched; ++t) matched = SameSecond(now, *std::localtime(&t));
  EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":"
                       << now.minute << ":" << now.second;
  EXPECT_LE(now.millisecond, 999);
}

// A file's time is converted with the zone's offset on its own date, not
// today's: one date in winter and one in summer.
TEST(Clock, AFileTimeTakesTheOffsetOfItsOwnDate) {
  for (const time_t t : {time_t{1798150000} /* 2026-12-24 */, time_t{1782500000} /* 2026-06-26 */}) {
    EXPECT_TRUE(SameSecond(platform::ToLocal(t), *std::localtime(&t))) << t;
  }
}

TEST(Clock, TheTickCounterMovesInMilliseconds) {
  const uint32_t before = platform::TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const uint32_t elapsed = platform::TickCount() - before;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 60000u);
}

// The suite runs under a Western locale on both systems (scripts/wine-session
// sets it for Wine), whose date separator is "/" and time separator ":": a
// separator read from the wrong field of the locale shows.
TEST(Clock, TheTimeSeparatorOfAWesternLocaleIsAColon) { EXPECT_EQ(platform::TimeSeparator(), ':'); }

}  // namespace
