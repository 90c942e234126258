// The log kept as daily archives: the days setting read from its text, a
// log over several days with a clock that the test moves, and no line lost
// at a day change while the disk is full or the day's archive cannot be
// written.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common.lib/log_test_support.h"
#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"

namespace {

using logtest::FakeClock;
using logtest::FaultFs;
using logtest::Listing;
using logtest::ReadAll;
using logtest::TempFolder;

TEST(LogDays, TheSettingIsADayCountFrom1To999OrEmpty) {
  const struct {
    const char* text;
    std::optional<int32_t> days;
  } cases[] = {
      {"", 0},
      {"  ", 0},
      {"3", 3},
      {" 30\t", 30},
      {"999", 999},
      {"007", 7},
      {"0", std::nullopt},
      {"1000", std::nullopt},
      {"-1", std::nullopt},
      {"+3", std::nullopt},
      {"3 days", std::nullopt},
      {"3.5", std::nullopt},
      {"abc", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadLogDays(c.text), c.days) << '"' << c.text << '"';
}

// The entries of an archive in the order they were added, with their texts.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& path) {
  int code = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(path.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &code), &zip_discard);
  std::vector<std::pair<std::string, std::string>> entries;
  if (!archive) {
    ADD_FAILURE() << "not an archive: " << path;
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0), &zip_fclose);
    std::string text;
    char buffer[65536];
    zip_int64_t n = 0;
    while (file && (n = zip_fread(file.get(), buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    EXPECT_TRUE(file && n == 0) << path << " entry " << i;
    entries.emplace_back(zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0), std::move(text));
  }
  return entries;
}

class DailyLog : public ::testing::Test {
 protected:
  TempFolder dir;
  FakeClock clock{logtest::Day(2024, 1, 1)};
  std::shared_ptr<FaultFs> fs = std::make_shared<FaultFs>();
  std::unique_ptr<TLogThread> log;

  DailyLog() { fs->writeClock = clock.Seam(); }

  // In test mode each line has reached the file when Log returns; with the
  // writer's thread, Settled waits for the live file to end as given.
  void Open(int32_t days, bool testMode = true) {
    TQueuedWriteFileEnv env{fs, clock.Seam()};
    env.retryMs = 10;
    env.errorPauseMs = 10;
    log = std::make_unique<TLogThread>(2, platform::Utf8ToUtf16(dir / "titles.log"), testMode, days, env);
  }
  // True once the file exists and ends with `tail` (any end when empty).
  static bool Settled(const std::string& path, const std::string& tail) {
    for (int i = 0; i < 1000; ++i) {
      if (std::filesystem::exists(path) && (tail.empty() || ReadAll(path).ends_with(tail))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Line(const std::string& text) { log->Log(TLogLevel::Essential, text); }
  // The lines of day `day`: "day D line 0" to "day D line N-1", each ended.
  static std::string DayLines(int day, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
      text += "day " + std::to_string(day) + " line " + std::to_string(i) + "\r\n";
    return text;
  }
  void WriteDay(int day, int lines) {
    clock.Set({2024, 1, day, 8, 0, 0, 0});
    for (int i = 0; i < lines; ++i) Line("day " + std::to_string(day) + " line " + std::to_string(i));
  }
  // Lines of 100,000 bytes until the file is just past its size limit of
  // 10 MiB; what they wrote.
  std::string Fill(char c) {
    const std::string line(99998, c);
    std::string text;
    for (int i = 0; i < 105; ++i) {
      Line(line);
      text += line + "\r\n";
    }
    return text;
  }
  // Every archived text in archive and entry order, then the live file's.
  std::string Everything(const std::vector<std::string>& archives) {
    std::string text;
    for (const auto& name : archives)
      for (const auto& [entry, content] : Entries(dir / name)) text += content;
    return text + ReadAll(dir / "titles.log");
  }
};

TEST_F(DailyLog, KeepsOneArchiveADayForTheDaysSetAndDeletesOlderOnes) {
  Open(3);
  WriteDay(1, 5);
  WriteDay(2, 5);
  // Past the size limit within the day: the day's archive takes a second file.
  const std::string full = Fill('x');
  Line("day 2 after the limit");
  WriteDay(3, 5);
  WriteDay(4, 5);
  EXPECT_EQ(Listing(dir.path()),
            "titles.20240101.log.zip titles.20240102.log.zip titles.20240103.log.zip titles.log");
  WriteDay(5, 1);
  log.reset();
  EXPECT_EQ(Listing(dir.path()),
            "titles.20240102.log.zip titles.20240103.log.zip titles.20240104.log.zip titles.log");
  const auto second = Entries(dir / "titles.20240102.log.zip");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].first, "titles.20240102.log");
  EXPECT_TRUE(second[0].second == DayLines(2, 5) + full) << second[0].second.size() << " bytes";
  EXPECT_EQ(second[1].first, "titles.20240102_1.log");
  EXPECT_EQ(second[1].second, "day 2 after the limit\r\n");
  EXPECT_EQ(Everything({"titles.20240103.log.zip", "titles.20240104.log.zip"}),
            DayLines(3, 5) + DayLines(4, 5) + DayLines(5, 1));
}

TEST_F(DailyLog, WithoutTheSettingTheLogKeepsTwoNumberedFiles) {
  Open(0);
  WriteDay(1, 1);
  WriteDay(2, 1);
  Fill('a');
  const std::string b = Fill('b');
  const std::string c = Fill('c');
  log.reset();
  EXPECT_EQ(Listing(dir.path()), "titles.tx1 titles.tx2");
  EXPECT_TRUE(ReadAll(dir / "titles.tx2") == b);
  EXPECT_TRUE(ReadAll(dir / "titles.tx1") == c);
}

class DailyLogModes : public DailyLog, public ::testing::WithParamInterface<bool> {};

TEST_P(DailyLogModes, LosesNoLineAtADayChangeWithAFullDiskOrAnArchiveThatCannotBeWritten) {
  Open(3, /*testMode=*/GetParam());
  const std::string live = dir / "titles.log";
  WriteDay(1, 3);
  ASSERT_TRUE(Settled(live, DayLines(1, 3)));
  fs->diskFull = true;
  WriteDay(2, 3);  // the first day is archived; its lines wait for room
  ASSERT_TRUE(Settled(dir / "titles.20240101.log.zip", {}));
  fs->diskFull = false;
  Line("day 2 disk back");
  ASSERT_TRUE(Settled(live, DayLines(2, 3) + "day 2 disk back\r\n"));
  // The second day's archive cannot be written at the next day change: its
  // file stays live and goes into a later day's archive.
  std::filesystem::create_directory(dir / "titles.20240102.log.zip");
  WriteDay(3, 3);
  ASSERT_TRUE(Settled(live, DayLines(3, 3)));
  std::filesystem::remove(dir / "titles.20240102.log.zip");
  Line("day 3 archive back");
  ASSERT_TRUE(Settled(live, "day 3 archive back\r\n"));
  WriteDay(4, 3);
  ASSERT_TRUE(Settled(live, DayLines(4, 3)));
  WriteDay(5, 1);
  log.reset();
  EXPECT_EQ(Listing(dir.path()),
            "titles.20240101.log.zip titles.20240103.log.zip titles.20240104.log.zip titles.log");
  EXPECT_EQ(Everything({"titles.20240101.log.zip", "titles.20240103.log.zip", "titles.20240104.log.zip"}),
            DayLines(1, 3) + DayLines(2, 3) + "day 2 disk back\r\n" + DayLines(3, 3) +
                "day 3 archive back\r\n" + DayLines(4, 3) + DayLines(5, 1));
}

INSTANTIATE_TEST_SUITE_P(Modes, DailyLogModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "WriterThread"; });

}  // namespace
