#include <gtest/gtest.h>

#include "logging/LogTime.h"

namespace {

TEST(FormatLogTime, PadsEveryFieldAndUsesTheSeparator) {
  EXPECT_EQ(FormatLogTime({2026, 3, 7, 9, 5, 4, 7}, ':'), "07.03.2026 09:05:04:007");
  EXPECT_EQ(FormatLogTime({2026, 12, 31, 23, 59, 58, 999}, '.'), "31.12.2026 23.59.58.999");
  EXPECT_EQ(FormatLogTime({999, 1, 1, 0, 0, 0, 0}, ':'), "01.01.0999 00:00:00:000");
}

}  // namespace
