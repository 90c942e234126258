// The machine's own file system, as the log writer uses it.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own and deletes it afterwards with all it holds.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // create_directory returns false when the folder already exists, so the loop draws numbers
    // until it has made the folder itself.
    do {
      dir_ = fs::temp_directory_path() / ("orbvidt-files-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup cannot break the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Content(const std::string& path) {
    // Binary mode keeps Windows from turning CR LF into LF, which would hide the exact bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  platform::FileSystem& files_ = *platform::DefaultFileSystem();
};

TEST_F(FilesTest, CreateAppendsAndOpenExistingFindsOnlyWhatIsThere) {
  EXPECT_EQ(files_.OpenExisting(At("log.txt")), nullptr);
  {
    auto file = files_.Create(At("log.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("abc", 3), 3u);
    EXPECT_EQ(file->Size(), 3);
  }
  {
    // Writing through a reopened file continues at its end: the 3 bytes already there and the 4
    // new ones make a size of 7.
    auto file = files_.OpenExisting(At("log.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("\r\nde", 4), 4u);
    EXPECT_EQ(file->Size(), 7);
  }
  // Create keeps what an existing file holds.
  files_.Create(At("log.txt"))->Write("f", 1);
  EXPECT_EQ(Content(At("log.txt")), "abc\r\ndef");
  EXPECT_TRUE(files_.Exists(At("log.txt")));
  EXPECT_FALSE(files_.Exists(At("other.txt")));
}

TEST_F(FilesTest, AnOpenFileCanBeReadRenamedAndRemovedByOthers) {
  auto file = files_.Create(At("open.log"));
  ASSERT_NE(file, nullptr);
  file->Write("x", 1);
  // This reads through a second handle while the first is still open for writing.
  EXPECT_EQ(Content(At("open.log")), "x");
  EXPECT_TRUE(files_.Rename(At("open.log"), At("open.log.tx1")));
  EXPECT_TRUE(files_.Remove(At("open.log.tx1")));
  // Windows removes the name once the last handle is closed.
  file.reset();
  EXPECT_FALSE(files_.Exists(At("open.log.tx1")));
}

TEST_F(FilesTest, RenameNeverReplacesAFile) {
  files_.Create(At("a"))->Write("a", 1);
  files_.Create(At("b"))->Write("b", 1);
  // A plain POSIX rename would replace the target silently; here the call must fail and leave both
  // files as they were, which the next lines confirm.
  EXPECT_FALSE(files_.Rename(At("a"), At("b")));
  EXPECT_EQ(Content(At("b")), "b");
  EXPECT_TRUE(files_.Rename(At("a"), At("c")));
  EXPECT_EQ(Content(At("c")), "a");
  // The file was renamed to "c" above, so nothing named "a" is left and Remove reports false.
  EXPECT_FALSE(files_.Remove(At("a")));
}

TEST_F(FilesTest, FoldersAreCreatedWithTheirParents) {
  const std::string deep = (dir_ / "one" / "two" / "three").string();
  EXPECT_TRUE(files_.CreateFolders(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  // A folder that already exists counts as success, but a plain file of that name does not, as the
  // last check shows.
  EXPECT_TRUE(files_.CreateFolders(deep));
  files_.Create(At("plain"));
  EXPECT_FALSE(files_.CreateFolders(At("plain")));
}

TEST_F(FilesTest, ListingMatchesStarAndQuestionMarkOnly) {
  for (const char* name : {"t.log", "t.log.tx1", "t.log.tx2", "t.log.20261224.zip", "u.log", "t[1].log"})
    files_.Create(At(name));
  fs::create_directory(dir_ / "t.log.dir");
  // Collects the matching names, marks what is not a regular file with a slash, and sorts them, so
  // the result does not depend on the order the file system lists them in.
  auto names = [&](const std::string& pattern) {
    std::vector<std::string> out;
    for (const platform::DirEntry& e : files_.List(At(pattern)))
      out.push_back(e.name + (e.isRegular ? "" : "/"));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names("t.log.tx?"), (std::vector<std::string>{"t.log.tx1", "t.log.tx2"}));
  EXPECT_EQ(names("t.log.*.zip"), (std::vector<std::string>{"t.log.20261224.zip"}));
  // Brackets stand for themselves and do not form a character set as they would in a shell
  // pattern.
  EXPECT_EQ(names("t[1].log"), (std::vector<std::string>{"t[1].log"}));
  EXPECT_EQ(names("t.log.d*"), (std::vector<std::string>{"t.log.dir/"}));
  // Six files and one folder make seven, so the entries "." and ".." must not be listed.
  EXPECT_EQ(names("*").size(), 7u);
  EXPECT_TRUE(names("none*").empty());
}

TEST_F(FilesTest, ModificationTimeIsTheFilesOwn) {
  files_.Create(At("m"));
  const auto written = files_.ModificationTime(At("m"));
  ASSERT_TRUE(written.has_value());
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The time is in seconds since the epoch; a minute of slack absorbs rounding and a slow machine.
  EXPECT_LE(std::abs(*written - now), 60);
  EXPECT_FALSE(files_.ModificationTime(At("missing")).has_value());
}

TEST_F(FilesTest, PathsAreTakenApartAndMadeAbsolute) {
  const std::string absolute = platform::AbsolutePath("relative.log");
  EXPECT_EQ(platform::NameOf(absolute), "relative.log");
  // Comparing as paths rather than strings ignores a difference in the kind of separator.
  EXPECT_EQ(fs::path(platform::FolderOf(absolute)), fs::current_path());
  // A bare name has no folder part, which is given as an empty string and not as ".".
  EXPECT_EQ(platform::FolderOf("name"), "");
  EXPECT_EQ(platform::NameOf("name"), "name");
  EXPECT_EQ(platform::NameOf(At("x.log")), "x.log");
  EXPECT_EQ(fs::path(platform::FolderOf(At("x.log"))), dir_);
}

}  // namespace
