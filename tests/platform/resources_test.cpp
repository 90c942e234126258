// The resources built into the program: each holds its stylesheet file byte
// for byte and is found by its name in any ASCII case.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ascii_case.h"

namespace {

TEST(EmbeddedResources, EachHoldsItsFileAndIsFoundInAnyCase) {
  const char* source = std::getenv("ORBVIDT_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_FALSE(platform::EmbeddedResources().empty());
  for (const platform::ResourceEntry& entry : platform::EmbeddedResources()) {
    std::ifstream in(std::filesystem::path(source) / "stylesheets" / (std::string(entry.name) + ".xsl"),
                     std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(entry.bytes, file) << entry.name;
    std::string lower(entry.name);
    for (char& ch : lower) ch = platform::AsciiLower(ch);
    const auto found = platform::ModuleResource(lower);
    ASSERT_TRUE(found.has_value()) << entry.name;
    EXPECT_EQ(found->data(), entry.bytes.data());
  }
  EXPECT_FALSE(platform::ModuleResource("NO_SUCH_RESOURCE").has_value());
}

// Only ASCII letters fold: a name that differs in another letter's case is
// another name, whatever the locale says of that letter.
TEST(ResourceLookup, FindsTheFirstNameEqualIgnoringAsciiCaseOnly) {
  const platform::ResourceEntry table[] = {
      {"MODE_5", "five"}, {"mode_5", "shadowed"}, {"CAF\xC9", "latin-1"}, {"Zone_\xD0\x90", "cyrillic"}};
  const struct {
    const char* name;
    const char* expected;  // nullptr: not found
  } cases[] = {{"MODE_5", "five"},         {"Mode_5", "five"},   {"mode_5", "five"},
               {"MODE_6", nullptr},        {"MODE_", nullptr},   {"MODE_55", nullptr},
               {"caf\xC9", "latin-1"},     {"caf\xE9", nullptr}, {"zone_\xD0\x90", "cyrillic"},
               {"zone_\xD0\xB0", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    const auto found = platform::FindResourceIn(table, c.name);
    if (c.expected) {
      EXPECT_EQ(found, std::optional<std::string_view>(c.expected)) << c.name;
    } else {
      EXPECT_FALSE(found.has_value()) << c.name;
    }
  }
}

}  // namespace
