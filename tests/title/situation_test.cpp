#include "title/Situation.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseSituation, SignedDecimalWithin32BitsElseZero) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"5", 5},
      {u"+17", 17},
      {u"-3", -3},
      {u"0012", 12},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"2147483648", 0},
      {u"-2147483649", 0},
      {u"99999999999999999999", 0},
      {u"", 0},
      {u"-", 0},
      {u"+", 0},
      {u" 5", 0},
      {u"5 ", 0},
      {u"0x10", 0},
      {u"$10", 0},
      {u"1e3", 0},
      {u"--1", 0},
      {u"\u0661", 0},
      {u"abc", 0},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ParseSituation(text), expected) << std::string(text.begin(), text.end());
}

}  // namespace
