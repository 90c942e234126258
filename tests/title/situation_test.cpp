#include "title/Situation.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseSituation, SignedDecimalWithin32BitsElseZero) {
  const std::pair<std::string, int32_t> cases[] = {
      {"5", 5},
      {"+17", 17},
      {"-3", -3},
      {"0012", 12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"", 0},
      {"-", 0},
      {"+", 0},
      {" 5", 0},
      {"5 ", 0},
      {"0x10", 0},
      {"$10", 0},
      {"1e3", 0},
      {"--1", 0},
      {"+-1", 0},
      {"-+1", 0},
      {"+0012", 12},
      {"\xD9\xA1", 0},
      {"abc", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSituation(text), expected) << text;
}

}  // namespace
