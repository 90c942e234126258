// Rotation with real files: the writer runs in test mode, so each write has
// been committed (and the file rotated when due) when it returns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <memory>
#include <tuple>

#include "common.lib/QueuedWriteFile.h"
#include "common.lib/log_test_support.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"

namespace {

// An archive read with libzip, which also checks every entry's CRC as it is
// read to its end.
using ZipReader = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Null when the file is missing, is no zip archive or fails the stricter consistency check that
// ZIP_CHECKCONS adds. The error code is dropped, so callers can test only the pointer. zip_discard
// closes without writing anything back, and unique_ptr does not call it for null.
ZipReader OpenZip(const std::string& path) {
  int code = 0;
  return ZipReader(zip_open(path.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &code), &zip_discard);
}

// The whole content of the entry, or nullopt when it is missing or does not
// read back intact.
std::optional<std::string> ReadEntry(zip_t* archive, const char* name) {
  // Local to this function, so the entry is closed before the caller's archive is discarded.
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive, name, 0), &zip_fclose);
  if (!file) return std::nullopt;
  std::string content;
  char buffer[4096];
  zip_int64_t n = 0;
  // zip_fread gives the byte count, 0 at the end and -1 on error. A wrong CRC shows only once the
  // end is reached, so the loop has to run until the count is no longer positive.
  while ((n = zip_fread(file.get(), buffer, sizeof buffer)) > 0)
    content.append(buffer, static_cast<size_t>(n));
  // Drops what was read so far, so a damaged entry cannot pass for a shorter one.
  if (n < 0) return std::nullopt;
  return content;
}

using logtest::Day;
using logtest::FakeClock;
using logtest::FaultFs;
using logtest::Listing;
using logtest::ReadAll;
using logtest::TempFolder;
using logtest::WriteAll;

// Gives each test its own folder, clock and file system. The clock's Seam() captures a plain
// pointer to the clock, so a writer must not outlive the fixture; the tests keep theirs in a local
// of the test body, which ends first.
class RotationTest : public ::testing::Test {
 protected:
  TempFolder dir;
  FakeClock clock{Day(2024, 1, 5)};
  // Shared with the writer through its env, so a test can switch faults on and off between writes.
  std::shared_ptr<FaultFs> fs = std::make_shared<FaultFs>();

  // Files that the writer reopens belong to the day the clock starts on.
  RotationTest() { fs->modificationTime = logtest::LocalNoon(2024, 1, 5); }

  // The live name is relative to dir and may contain a subfolder. The options come by value, so
  // adding test mode leaves the case's own parameters as written. The tests rely on that mode:
  // they look at the folder right after a Put, without waiting.
  ComPtr<TQueuedWriteFile> Make(const std::string& live, int32_t limit, int32_t archives,
                                TQueuedWriteFileOptions options) {
    options.Include(qwfoTestMode);
    TQueuedWriteFileEnv env{fs, clock.Seam()};
    return TInterfacedObject::Make<TQueuedWriteFile>(platform::Utf8ToUtf16(dir / live), limit, archives, 4096,
                                                     options, env);
  }
  // Drops Write's result, since these tests judge by the files that are left in the folder.
  static void Put(TQueuedWriteFile* w, const std::string& bytes) {
    w->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  // Consistent, and every entry reads back intact.
  bool ArchiveIsValid(const std::string& name) {
    const ZipReader archive = OpenZip(dir / name);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // An archive without entries passes, so callers also compare the entries they expect through
    // Entry.
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* entry = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
      if (entry == nullptr || !ReadEntry(archive.get(), entry)) return false;
    }
    return true;
  }
  // The entry's content; empty when the archive or the entry is missing.
  std::string Entry(const std::string& archive, const std::string& entry) {
    const ZipReader zip = OpenZip(dir / archive);
    // A damaged entry gives the empty string too, so only a non-empty expectation proves that the
    // entry is there.
    return zip ? ReadEntry(zip.get(), entry.c_str()).value_or("") : "";
  }
};

// One naming scheme and the folder it must leave behind. The name becomes part of the test's name,
// so it must be unique and free of spaces and punctuation. The listing is in the format of
// Listing: sorted, separated by spaces, top folder only. Cases in a subfolder therefore depend on
// files to check the names inside it.
struct SchemeCase {
  const char* name;
  const char* live;
  int32_t archives;
  TQueuedWriteFileOptions options;
  std::vector<std::string> writes;  // each one grows the file past its limit
  const char* listing;
  std::vector<std::pair<std::string, std::string>> files;                  // name, content
  std::vector<std::tuple<std::string, std::string, std::string>> entries;  // archive, entry, content
};

class Schemes : public RotationTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(Schemes, RotatedFilesAreNamedAndKeptAsTheSchemeSays) {
  const SchemeCase& c = GetParam();
  // The limit of 3 bytes is below the shortest line, "one\n" with 4, so each write makes a
  // rotation due at once and no listing contains the live file. Nothing here creates logs.d, so
  // the cases that use it also need the writer to make the folder.
  auto w = Make(c.live, 3, c.archives, c.options);
  for (const auto& line : c.writes) Put(w.get(), line);
  w.reset();
  EXPECT_EQ(Listing(dir.path()), c.listing);
  for (const auto& [name, content] : c.files) EXPECT_EQ(ReadAll(dir / name), content) << name;
  for (const auto& [archive, entry, content] : c.entries) {
    EXPECT_TRUE(ArchiveIsValid(archive)) << archive;
    EXPECT_EQ(Entry(archive, entry), content) << archive << " " << entry;
  }
}

// With archives at 0 or below there is a single .bak, replaced each time, even with zip or new
// naming set. A positive count gives .tx numbers with 1 as the newest: keeping 2, "one" goes to
// tx1, "two" pushes it to tx2, "three" pushes "two" there and "one" is gone. New naming counts
// upwards within the day, so keeping 2 leaves _1 and _2 and deletes the file without a counter. A
// numbered zip keeps the live name for its entry; a stamped zip collects the day's files as
// separate entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, Schemes,
    ::testing::Values(SchemeCase{"Backup",
                                 "titles.log",
                                 0,
                                 {},
                                 {"first\n", "second\n"},
                                 "titles.log.bak",
                                 {{"titles.log.bak", "second\n"}},
                                 {}},
                      SchemeCase{"BackupIgnoresZipAndNaming",
                                 "titles.log",
                                 -3,
                                 {qwfoZip, qwfoNewNaming},
                                 {"first\n", "second\n"},
                                 "titles.log.bak",
                                 {{"titles.log.bak", "second\n"}},
                                 {}},
                      SchemeCase{"NumberedTwo",
                                 "titles.log",
                                 2,
                                 {},
                                 {"one\n", "two\n", "three\n"},
                                 "titles.tx1 titles.tx2",
                                 {{"titles.tx1", "three\n"}, {"titles.tx2", "two\n"}},
                                 {}},
                      SchemeCase{"NumberedOne",
                                 "titles.log",
                                 1,
                                 {},
                                 {"one\n", "two\n"},
                                 "titles.tx1",
                                 {{"titles.tx1", "two\n"}},
                                 {}},
                      SchemeCase{"NumberedWithoutExtension",
                                 "titles",
                                 2,
                                 {},
                                 {"one\n", "two\n"},
                                 "titles.tx1 titles.tx2",
                                 {{"titles.tx1", "two\n"}, {"titles.tx2", "one\n"}},
                                 {}},
                      // Only the file name's dot starts an extension.
                      SchemeCase{"NumberedInAFolderWithADot",
                                 "logs.d/titles",
                                 2,
                                 {},
                                 {"one\n", "two\n"},
                                 "logs.d/",
                                 {{"logs.d/titles.tx1", "two\n"}, {"logs.d/titles.tx2", "one\n"}},
                                 {}},
                      SchemeCase{"NumberedPercentStaysPercent",
                                 "ti%s%d.log",
                                 2,
                                 {},
                                 {"one\n", "two\n"},
                                 "ti%s%d.tx1 ti%s%d.tx2",
                                 {{"ti%s%d.tx1", "two\n"}},
                                 {}},
                      SchemeCase{"NumberedZip",
                                 "titles.log",
                                 2,
                                 {qwfoZip},
                                 {"one\n", "two\n", "three\n"},
                                 "titles.tx1.zip titles.tx2.zip",
                                 {},
                                 {{"titles.tx1.zip", "titles.log", "three\n"},
                                  {"titles.tx2.zip", "titles.log", "two\n"}}},
                      SchemeCase{"DateStamped",
                                 "titles.log",
                                 3,
                                 {qwfoNewNaming},
                                 {"one\n", "two\n", "three\n"},
                                 "titles.20240105.log titles.20240105_1.log titles.20240105_2.log",
                                 {{"titles.20240105.log", "one\n"}, {"titles.20240105_2.log", "three\n"}},
                                 {}},
                      SchemeCase{"DateStampedKeepsTheNewest",
                                 "titles.log",
                                 2,
                                 {qwfoNewNaming},
                                 {"one\n", "two\n", "three\n"},
                                 "titles.20240105_1.log titles.20240105_2.log",
                                 {{"titles.20240105_1.log", "two\n"}, {"titles.20240105_2.log", "three\n"}},
                                 {}},
                      SchemeCase{"DateStampedWithoutExtension",
                                 "titles",
                                 3,
                                 {qwfoNewNaming},
                                 {"one\n", "two\n"},
                                 "titles.20240105 titles.20240105_1",
                                 {{"titles.20240105_1", "two\n"}},
                                 {}},
                      SchemeCase{"DateStampedInAFolderWithADot",
                                 "logs.d/titles",
                                 3,
                                 {qwfoNewNaming},
                                 {"one\n", "two\n"},
                                 "logs.d/",
                                 {{"logs.d/titles.20240105", "one\n"}, {"logs.d/titles.20240105_1", "two\n"}},
                                 {}},
                      SchemeCase{"DateStampedZip",
                                 "titles.log",
                                 3,
                                 {qwfoNewNaming, qwfoZip},
                                 {"one\n", "two\n"},
                                 "titles.20240105.log.zip",
                                 {},
                                 {{"titles.20240105.log.zip", "titles.20240105.log", "one\n"},
                                  {"titles.20240105.log.zip", "titles.20240105_1.log", "two\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size has to exceed the limit, and it is judged with the new bytes included: 4 bytes stay,
// the fifth makes 5 > 4, and the whole file moves together with the write that tipped it.
TEST_F(RotationTest, AFileOfExactlyTheLimitIsNotDue) {
  auto w = Make("titles.log", 4, 2, {});
  Put(w.get(), "abcd");
  EXPECT_EQ(Listing(dir.path()), "titles.log");
  Put(w.get(), "e");
  EXPECT_EQ(Listing(dir.path()), "titles.tx1");
  EXPECT_EQ(ReadAll(dir / "titles.tx1"), "abcde");
}

// The rotated field names the file that must hold the first day's lines; the listing must show it
// beside the new live file.
struct DayCase {
  const char* name;
  int32_t limit;
  TQueuedWriteFileOptions options;
  const char* rotated;
  const char* listing;
};

class DayChange : public RotationTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayChange, AFileFromAnEarlierDayIsRotatedUnderItsOwnDay) {
  const DayCase& c = GetParam();
  auto w = Make("titles.log", c.limit, 3, c.options);
  Put(w.get(), "a\n");
  // The last millisecond of the first day must not count as a change; the next setting of the
  // clock is the first moment of the following day.
  clock.Set({2024, 1, 5, 23, 59, 59, 999});
  Put(w.get(), "b\n");
  EXPECT_EQ(Listing(dir.path()), "titles.log");  // still the same day
  clock.Set({2024, 1, 6, 0, 0, 0, 0});
  // The old file has to move before this line is written, otherwise "c\n" would end up among the
  // earlier day's lines.
  Put(w.get(), "c\n");
  w.reset();
  EXPECT_EQ(Listing(dir.path()), c.listing);
  // In the stamped case this name carries the 5th, although the clock already says the 6th when
  // the rotation happens.
  EXPECT_EQ(ReadAll(dir / c.rotated), "a\nb\n");
  EXPECT_EQ(ReadAll(dir / "titles.log"), "c\n");
}

// No limit here is positive, so the change of day alone causes the rotation. "a\n" has 2 bytes and
// still stays under a limit of -1, so that value does not act as a limit of 1 byte. With a limit
// of 0 the daily switch comes with qwfoNewNaming or qwfoSwitchByDate, and of these two only the
// first changes the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayChange,
    ::testing::Values(
        DayCase{"DateStamped", 0, {qwfoNewNaming}, "titles.20240105.log", "titles.20240105.log titles.log"},
        DayCase{"DailyNumbered", -1, {}, "titles.tx1", "titles.log titles.tx1"},
        DayCase{"DailyAndBySize", -5000, {}, "titles.tx1", "titles.log titles.tx1"},
        DayCase{"SwitchByDate", 0, {qwfoSwitchByDate}, "titles.tx1", "titles.log titles.tx1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Five files count once the new one is there: the 4th, the 5th, _2, _10 and _11. Keeping 3 deletes
// the first two. Counters must compare as numbers: as text, _10 would come before _2 and be
// deleted in its place. The names with "notes" and "2024010x" have no valid day, so they are
// neither counted nor deleted.
TEST_F(RotationTest, DateStampedFilesGoOldestFirstByDayThenCounterAndOnlyOurs) {
  for (const char* name : {"titles.20240104.log", "titles.20240105.log", "titles.20240105_2.log",
                           "titles.20240105_10.log", "titles.notes.log", "titles.2024010x.log"})
    WriteAll(dir / name, name);
  // Has the oldest stamp of all but is a folder, so it must not be taken for a rotated file.
  std::filesystem::create_directory(dir / "titles.20240101.log");
  auto w = Make("titles.log", 1, 3, {qwfoNewNaming});
  // Four bytes against a limit of 1, so this one write rotates. The new counter follows the
  // highest one present, 10, and does not fill the gap at 1.
  Put(w.get(), "new\n");
  w.reset();
  EXPECT_EQ(Listing(dir.path()),
            "titles.20240101.log/ titles.20240105_10.log titles.20240105_11.log titles.20240105_2.log "
            "titles.2024010x.log titles.notes.log");
  EXPECT_EQ(ReadAll(dir / "titles.20240105_11.log"), "new\n");
}

// With zip on, the count applies to archives, one for each day. The third archive pushes out that
// of the 3rd, while the plain titles.20240104.log is neither counted nor removed.
TEST_F(RotationTest, DateStampedZipKeepsOneArchiveADayAndDeletesTheOldestDays) {
  // The contents are just the names, not real archives: this test needs the older files only to be
  // counted and deleted by name.
  for (const char* name : {"titles.20240103.log.zip", "titles.20240104.log.zip", "titles.20240104.log"})
    WriteAll(dir / name, name);
  auto w = Make("titles.log", 1, 2, {qwfoNewNaming, qwfoZip});
  Put(w.get(), "day five\n");
  EXPECT_EQ(Listing(dir.path()), "titles.20240104.log titles.20240104.log.zip titles.20240105.log.zip");
  // The second file of the day becomes the entry with counter _1. Were it counted as a further
  // archive, the one of the 4th would be deleted here.
  Put(w.get(), "again\n");  // into the same archive: the older archive stays
  w.reset();
  EXPECT_EQ(Listing(dir.path()), "titles.20240104.log titles.20240104.log.zip titles.20240105.log.zip");
  EXPECT_TRUE(ArchiveIsValid("titles.20240105.log.zip"));
  EXPECT_EQ(Entry("titles.20240105.log.zip", "titles.20240105.log"), "day five\n");
  EXPECT_EQ(Entry("titles.20240105.log.zip", "titles.20240105_1.log"), "again\n");
}

// Asks for 5000 archives, but the numbers end at 999. The shift moves tx998 over tx999, whose old
// content is lost, and the live file becomes tx1; no tx1000 may appear.
TEST_F(RotationTest, NumberedKeepsAtMost999Files) {
  WriteAll(dir / "titles.tx998", "998");
  WriteAll(dir / "titles.tx999", "999");
  auto w = Make("titles.log", 1, 5000, {});
  Put(w.get(), "live\n");
  w.reset();
  EXPECT_EQ(Listing(dir.path()), "titles.tx1 titles.tx999");
  EXPECT_EQ(ReadAll(dir / "titles.tx999"), "998");
}

// The archives count matters together with kept: both numbered cases start with every slot taken,
// so a rotation that made room before it knew the rename would work would lose a file.
struct FailingRenameCase {
  const char* name;
  int32_t archives;
  TQueuedWriteFileOptions options;
  std::vector<std::string> kept;  // present before, untouched while renames fail
  const char* listing;
};

class FailingRename : public RotationTest, public ::testing::WithParamInterface<FailingRenameCase> {};

// Each line is longer than the limit of 4 bytes, so all three writes attempt a rotation and fail.
// The live file must stay in use and collect every line, and no Put may throw.
TEST_P(FailingRename, LosesNoKeptFileAndNoLine) {
  const FailingRenameCase& c = GetParam();
  for (const auto& name : c.kept) WriteAll(dir / name, "kept " + name);
  // Refuses renames only; removing still works, so a kept file deleted too early would show up in
  // the listing.
  fs->renameFails = [](const std::string&, const std::string&) { return true; };
  auto w = Make("titles.log", 4, c.archives, c.options);
  for (const char* line : {"first\n", "second\n", "third\n"}) Put(w.get(), line);
  w.reset();
  EXPECT_EQ(Listing(dir.path()), c.listing);
  for (const auto& name : c.kept) EXPECT_EQ(ReadAll(dir / name), "kept " + name);
  EXPECT_EQ(ReadAll(dir / "titles.log"), "first\nsecond\nthird\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingRename,
    ::testing::Values(
        FailingRenameCase{
            "Numbered", 2, {}, {"titles.tx1", "titles.tx2"}, "titles.log titles.tx1 titles.tx2"},
        FailingRenameCase{"NumberedOne", 1, {}, {"titles.tx1"}, "titles.log titles.tx1"},
        FailingRenameCase{"DateStamped",
                          3,
                          {qwfoNewNaming},
                          {"titles.20240103.log", "titles.20240104.log"},
                          "titles.20240103.log titles.20240104.log titles.log"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first rotation moves tx1 to tx2, dropping "old2", and parks the live file as tx1.tmp, but
// the last step to tx1 is refused. The next rotation has to treat the parked file as the newest
// archive: "live" ends in tx2, "next" in tx1, and "old1" drops out as the oldest.
TEST_F(RotationTest, ARotationStoppedHalfWayIsCompletedByTheNextOne) {
  WriteAll(dir / "titles.tx1", "old1");
  WriteAll(dir / "titles.tx2", "old2");
  const std::string tx1 = dir / "titles.tx1";
  // Captures the path by copy because the predicate is stored in fs, which outlives the locals of
  // this body.
  fs->renameFails = [tx1](const std::string&, const std::string& to) { return to == tx1; };
  auto w = Make("titles.log", 4, 2, {});
  Put(w.get(), "live\n");
  EXPECT_EQ(Listing(dir.path()), "titles.tx1.tmp titles.tx2");
  EXPECT_EQ(ReadAll(dir / "titles.tx1.tmp"), "live\n");
  EXPECT_EQ(ReadAll(dir / "titles.tx2"), "old1");
  // An empty function means no faults, as FaultFs tests it before calling. It is a plain
  // std::function without a lock, so it may be changed only while no write is in progress.
  fs->renameFails = nullptr;
  Put(w.get(), "next\n");
  w.reset();
  EXPECT_EQ(Listing(dir.path()), "titles.tx1 titles.tx2");
  EXPECT_EQ(ReadAll(dir / "titles.tx1"), "next\n");
  EXPECT_EQ(ReadAll(dir / "titles.tx2"), "live\n");
}

// The day's archive exists but is not a zip, so adding to it fails. By then the line is already in
// the live file, which must survive the exception.
TEST_F(RotationTest, AnArchiveThatCannotBeWrittenKeepsTheLiveFile) {
  WriteAll(dir / "titles.20240105.log.zip", "not a zip archive");
  auto w = Make("titles.log", 4, 3, {qwfoNewNaming, qwfoZip});
  EXPECT_THROW(Put(w.get(), "keep me\n"), EInOutError);
  EXPECT_EQ(ReadAll(dir / "titles.log"), "keep me\n");
  std::filesystem::remove(dir / "titles.20240105.log.zip");
  // Two separate entries are expected below, so the file left over from the failed attempt has to
  // be archived before "more\n" is written; otherwise both lines would share one entry.
  Put(w.get(), "more\n");
  w.reset();
  EXPECT_EQ(Listing(dir.path()), "titles.20240105.log.zip");
  EXPECT_TRUE(ArchiveIsValid("titles.20240105.log.zip"));
  EXPECT_EQ(Entry("titles.20240105.log.zip", "titles.20240105.log"), "keep me\n");
  EXPECT_EQ(Entry("titles.20240105.log.zip", "titles.20240105_1.log"), "more\n");
}

}  // namespace
