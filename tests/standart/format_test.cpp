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
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStrict(c.format, std::span(&arg, 1)), c.expected) << c.format;
    // The UTF-16 texts follow the same rule.
    const std::u16string wide = u"X";
    const std::string format = c.format;
    const auto filled = FormatStrict(std::u16string(format.begin(), format.end()), std::span(&wide, 1));
    EXPECT_EQ(filled.has_value(), c.expected.has_value()) << c.format;
    if (filled && c.expected) {
      EXPECT_EQ(*filled, std::u16string(c.expected->begin(), c.expected->end()));
    }
  }
}

}  // namespace
