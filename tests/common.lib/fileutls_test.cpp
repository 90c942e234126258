#include "common.lib/fileutls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common.lib/log_test_support.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"

namespace {

using ::testing::UnorderedElementsAreArray;

// Names in found are relative to the temporary folder; the test puts the folder in front.
struct MaskCase {
  const char* mask;
  std::vector<std::string> found;
};

class FindFilesMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FindFilesMasks, ListsMatchingFilesAndFoldersUnderTheMasksFolder) {
  logtest::TempFolder dir;
  for (const char* name : {"titles.20240105.log", "titles.tx1", "titles.log", "[x].log", "a%d.log"})
    logtest::WriteAll(dir / name, "");
  std::filesystem::create_directory(dir / "titles.folder.log");
  // Starts with an entry to show that FindFiles replaces the list's content and does not append to
  // it.
  std::vector<std::u16string> list{u"left over"};
  const int32_t n = FindFiles(platform::Utf8ToUtf16(dir / GetParam().mask), &list);
  std::vector<std::string> got;
  for (const auto& e : list) got.push_back(platform::Utf16ToUtf8(e));
  std::vector<std::string> expected;
  for (const auto& name : GetParam().found) expected.push_back(dir / name);
  // Ignores order, as a folder gives its entries in no fixed sequence.
  EXPECT_THAT(got, UnorderedElementsAreArray(expected));
  EXPECT_EQ(n, static_cast<int32_t>(expected.size()));
}

// The mask titles.*.log needs two dots, so titles.log does not match it.
INSTANTIATE_TEST_SUITE_P(Cases, FindFilesMasks,
                         ::testing::Values(MaskCase{"titles.*.log",
                                                    {"titles.20240105.log", "titles.folder.log"}},
                                           MaskCase{"titles.tx?", {"titles.tx1"}},
                                           MaskCase{"*",
                                                    {"titles.20240105.log", "titles.tx1", "titles.log",
                                                     "[x].log", "a%d.log", "titles.folder.log"}},
                                           MaskCase{"[x].log", {"[x].log"}},  // brackets are no wildcards
                                           MaskCase{"a%d.*", {"a%d.log"}}, MaskCase{"nothing*", {}}));

TEST(FindFiles, AMissingFolderFindsNothingAndAMissingListIsAnAssertion) {
  std::vector<std::u16string> list{u"x"};
  EXPECT_EQ(FindFiles(u"/nonexistent-orbvidt/*", &list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_THROW(FindFiles(u"/tmp/*", nullptr), EAssertionFailed);
}

}  // namespace
