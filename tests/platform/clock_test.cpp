// Local time, the tick counter and the time separator of the log's stamps.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

TEST(Clock, LocalTimeIsAPlausibleDate) {
  const platform::LocalTime now = platform::NowLocal();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 60);
  EXPECT_LE(now.millisecond, 999);
}

TEST(Clock, AFileTimeIsConvertedToTheSameLocalTimeAsTheCLibrarysOwn) {
  const time_t t = 1798150000;  // 2026-12-24, in the afternoon UTC
  const std::tm expected = *std::localtime(&t);
  const platform::LocalTime local = platform::ToLocal(t);
  EXPECT_EQ(local.year, expected.tm_year + 1900);
  EXPECT_EQ(local.month, expected.tm_mon + 1);
  EXPECT_EQ(local.day, expected.tm_mday);
  EXPECT_EQ(local.hour, expected.tm_hour);
  EXPECT_EQ(local.minute, expected.tm_min);
  EXPECT_EQ(local.second, expected.tm_sec);
}

TEST(Clock, TheTickCounterMovesInMilliseconds) {
  const uint32_t before = platform::TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const uint32_t elapsed = platform::TickCount() - before;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 60000u);
}

// The suite runs under a Western locale on both systems (scripts/wine-session
// sets it for Wine).
TEST(Clock, TheTimeSeparatorOfAWesternLocaleIsAColon) { EXPECT_EQ(platform::TimeSeparator(), ':'); }

}  // namespace
