// Names inside the report's plain-language texts are isolated for direction,
// and no text of a name can end its isolation early.
#include <gtest/gtest.h>

#include "host/cli/report/PlainWords.h"

namespace {

using namespace tq3host::report;

const std::string kFsi = "\xE2\x81\xA8", kRli = "\xE2\x81\xA7", kPdi = "\xE2\x81\xA9", kRlo = "\xE2\x80\xAE";

struct Case {
  const char* what;
  std::string name, isolated;
};

TEST(PlainWords, NamesAreIsolatedWithTheirOwnIsolatesBalanced) {
  const Case cases[] = {
      {"a plain name", "Pelmeni", kFsi + "Pelmeni" + kPdi},
      {"no name, no marks", "", ""},
      {"a right-to-left override stays inside", kRlo + "\xD7\x90\xD7\x91",
       kFsi + kRlo + "\xD7\x90\xD7\x91" + kPdi},
      {"a balanced isolate inside is kept", "a" + kRli + "b" + kPdi + "c",
       kFsi + "a" + kRli + "b" + kPdi + "c" + kPdi},
      {"a pop that would end the isolation is dropped", "Oleg" + kPdi + " lowered",
       kFsi + "Oleg lowered" + kPdi},
      {"an isolate left open is closed", kRli + "x", kFsi + kRli + "x" + kPdi + kPdi},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsolatedName(c.name), c.isolated) << c.what;
    // The marks come out again, the name's own characters stay.
    const std::string text = "Dish " + IsolatedName(c.name) + " removed";
    std::string kept =
        c.isolated.empty() ? "" : c.isolated.substr(kFsi.size(), c.isolated.size() - 2 * kFsi.size());
    EXPECT_EQ(WithoutIsolates(text), "Dish " + kept + " removed") << c.what;
  }
}

}  // namespace
