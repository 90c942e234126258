/*
 * Checks that FormatStrict fills %s and turns %% into a percent sign, and gives no result for
 * other directives, a trailing % or more %s than arguments.
 */
#include "standart/stdtypes/Format.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* format;
  std::optional<std::string> expected;
};

TEST(FormatStrict, FillsOnlyStringDirectives) {
  const std::string arg = "X";
  const Case cases[] = {
      {"a%sb", "aXb"},        {"100%%", "100%"},     {"plain", "plain"},   {"%d", std::nullopt},
      {"%s%s", std::nullopt}, {"50%", std::nullopt}, {"%S", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatStrict(c.format, std::span(&arg, 1)), c.expected) << c.format;
}

}  // namespace
