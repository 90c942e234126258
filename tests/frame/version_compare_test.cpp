/*
 * Checks frame::CompareVersions on pairs of texts: "1.2" is below "1.10" because parts compare as
 * numbers, and "1.2" is below "1.2.0" because a missing part is less than a zero.
 */
#include <gtest/gtest.h>

#include "frame/VersionCheck.h"

namespace {

TEST(CompareVersionsTest, PartByPart) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "1", -1},
      {"1", "", 1},
      {"1.2", "1.2", 0},
      {"1.2", "1.10", -1},
      {"2", "10", -1},
      {"1.2.3", "1.2", 1},
      {"1.2", "1.2.0", -1},
      {" 1 .2", "1.2", 0},
      // A text without "." is taken whole, untrimmed.
      {"1 ", "1", 1},
      {"7a", "7b", -1},
      {"x", "0", 1},
      {"abc", "abd", -1},
      {"007", "7", 0},
      {"99999999999999999999", "99999999999999999998", 1},
      {"1.2b", "1.2a", 1},
      {"\xC0", "a", 1},
  };
  for (const Case& c : cases) {
    // Only the sign is compared, so a result of 7 counts as 1.
    const int result = frame::CompareVersions(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

}  // namespace
