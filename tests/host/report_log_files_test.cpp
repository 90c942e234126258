// The log files of a shift: rotated and archived files taken oldest first,
// archives read entry by entry, a replay's report from its own start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "common.lib/ZipArchive.h"
#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/Report.h"
#include "platform/clock.h"
#include "report_log_support.h"

namespace {

namespace fs = std::filesystem;
using namespace report_test;
using tq3host::report::MissingFileNotices;
using tq3host::report::OldestFirst;

// A higher .txN is older, and N compares as a number: tx10 comes before tx2. Dated files go by
// day, then by their _N suffix, with the plain name first and _2 before _10. The live file, which
// has neither mark, ends its log.
TEST(LogFileOrder, TakesTheFilesOldestFirst) {
  const struct {
    std::vector<std::string> given, oldestFirst;
  } cases[] = {
      {{"log/orbvidt.log", "log/orbvidt.tx1", "log/orbvidt.tx2"},
       {"log/orbvidt.tx2", "log/orbvidt.tx1", "log/orbvidt.log"}},
      {{"orbvidt.tx1.zip", "orbvidt.log", "orbvidt.tx10.zip", "orbvidt.tx2.zip"},
       {"orbvidt.tx10.zip", "orbvidt.tx2.zip", "orbvidt.tx1.zip", "orbvidt.log"}},
      {{"t.log", "t.20240105_10.log", "t.20240105_2.log", "t.20240105.log", "t.20240104.log.zip"},
       {"t.20240104.log.zip", "t.20240105.log", "t.20240105_2.log", "t.20240105_10.log", "t.log"}},
      {{"titles", "titles.20240105", "titles.tx1"}, {"titles.20240105", "titles.tx1", "titles"}},
      {{"t.log", "t.log.bak"}, {"t.log.bak", "t.log"}},
      // Two logs keep the order of their first files; other names stay as given.
      {{"b/x.log", "a/x.tx1", "b/x.tx1", "a/x.log", "notes.txt", "other.log"},
       {"b/x.tx1", "b/x.log", "a/x.tx1", "a/x.log", "notes.txt", "other.log"}},
  };
  for (const auto& c : cases) EXPECT_EQ(OldestFirst(c.given), c.oldestFirst) << c.given.front();
}

// Only a gap between two given files is reported, so a lone x.tx2, or x.tx2 and x.tx1 without the
// live log, gives nothing. From tx5 to tx2 the missing ones are 3 and 4. Days follow the calendar:
// 2024 is a leap year, so 28 February to 1 March lacks the 29th. A live file carries no date, so
// no days are counted up to it.
TEST(LogFileOrder, NamesTheRotatedFilesMissingBetweenTwoGiven) {
  const struct {
    std::vector<std::string> oldestFirst;
    std::vector<std::string> notices;
  } cases[] = {
      {{"log/x.tx2", "log/x.tx1", "log/x.log"}, {}},
      {{"x.tx2", "x.tx1"}, {}},
      {{"x.tx2"}, {}},
      {{"t.20240105.log.zip", "t.20240106.log.zip", "t.20240106_1.log", "t.log"}, {}},
      {{"x.tx2", "x.log"},
       {"x.tx1 is missing between x.tx2 and x.log: the lines written between those files are not in this "
        "report."}},
      {{"x.tx5.zip", "x.tx2.zip", "x.tx1.zip"},
       {"x.tx3 to x.tx4 are missing between x.tx5.zip and x.tx2.zip: the lines written between those files "
        "are not in this report."}},
      {{"t.20240105.log.zip", "t.20240108.log.zip", "t.log"},
       {"No log from 2024-01-06 to 2024-01-07 was given between t.20240105.log.zip and t.20240108.log.zip: "
        "it is missing, or the module logged nothing then."}},
      {{"t.20240228.log.zip", "t.20240301.log.zip"},
       {"No log of 2024-02-29 was given between t.20240228.log.zip and t.20240301.log.zip: it is missing, or "
        "the module logged nothing then."}},
      {{"t.20240105.log", "t.20240105_2.log"},
       {"Files of 2024-01-05 are missing between t.20240105.log and t.20240105_2.log: the lines written "
        "between those files are not in this report."}},
      // Each log by itself.
      {{"a/x.tx2", "a/x.log", "b/x.tx2", "b/x.tx1"},
       {"x.tx1 is missing between x.tx2 and x.log: the lines "
        "written between those files are not in this report."}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MissingFileNotices(c.oldestFirst), c.notices) << c.oldestFirst.front();
}

class ShiftFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test's name keep runs at the same time out of each other's
    // folders; remove_all clears whatever a folder of that name might still hold.
    dir_ = fs::temp_directory_path() / ("tq3host_report_" + std::to_string(std::random_device()()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode matters here: log lines end in "\r\n", and one test writes raw archive bytes.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  // An archive of the given files as entries, the files then removed, as the
  // log writer leaves it.
  std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    TZipArchive archive = TZipArchive::Create((dir_ / name).string());
    for (const auto& [entry, text] : entries) archive.AddFile(entry, Write(entry + ".src", text));
    archive.Write();
    // The sources go only after Write has returned, so they exist throughout the making of the
    // archive. The ".src" suffix keeps them from overwriting a log of the entry's name in the same
    // folder.
    for (const auto& [entry, text] : entries) fs::remove(dir_ / (entry + ".src"));
    return (dir_ / name).string();
  }
  // The tables of the rows, in the order the report gives them.
  static std::vector<std::string> Tables(const std::vector<std::string>& files, bool fromLastStart = false) {
    std::vector<std::string> tables;
    // The rows arrive through the callback, so the vector records the order in which ReadShift
    // delivers them, not a sorted result.
    tq3host::report::ReadShift(files, fromLastStart, {}, [&](const tq3host::report::ShiftRow& row) {
      tables.push_back(row.facts.table);
    });
    return tables;
  }
  static std::vector<std::string> Notices(const std::vector<std::string>& files) {
    return tq3host::report::ReadShift(files, false, {}, [](const tq3host::report::ShiftRow&) {}).notices;
  }
  static std::string Coverage(const std::vector<std::string>& files) {
    return tq3host::report::ReadShift(files, false, {}, [](const tq3host::report::ShiftRow&) {}).coverage;
  }
  // Texts made here differ only by table. Tests that expect every file to be read give each a
  // table of its own, since two equal texts would be taken as one log held twice.
  static std::string Order(const std::string& table) {
    Event e;
    e.table = table;
    return Processed(e);
  }

  fs::path dir_;
};

TEST_F(ShiftFiles, RotatedAndZippedFilesGiveTheRowsInTheOrderWritten) {
  const std::string live = Write("orbvidt.log", Order("5"));
  const std::string first = Write("orbvidt.tx1", Order("4"));
  const std::string zipped = Zip("orbvidt.tx2.zip", {{"orbvidt.log", Order("3")}});
  // The files are given newest first, so the expected order cannot come from the arguments. The
  // entry in the archive is called orbvidt.log like the live file; the archive's own name decides
  // its place.
  EXPECT_EQ(Tables({live, first, zipped}), (std::vector<std::string>{"3", "4", "5"}));

  // A day's archive holds the day's files as entries, in the order added.
  const std::string day = Zip("titles.20240105.log.zip",
                              {{"titles.20240105.log", Order("1")}, {"titles.20240105_1.log", Order("2")}});
  const std::string today = Write("titles.log", Order("6"));
  EXPECT_EQ(Tables({today, day}), (std::vector<std::string>{"1", "2", "6"}));
}

TEST_F(ShiftFiles, AReplayShowsOnlyWhatFollowsItsStart) {
  // The start line of an earlier module and the one that names its version.
  const std::string earlier = "24.12.2026 09:02:57:203 Interface initialized ver 1, log level 256\r\n";
  const std::string start = Written([](const TLogWriter& log) { log.Start(1, "1.2-3-g0123456789ab", 256); });
  const std::string older = Write("orbvidt.tx1", earlier + Order("old") + start + Order("1"));
  // Both files hold a start. The last one lies in the middle of the live file, so table 2, in that
  // same file but before it, is left out along with the whole older file.
  const std::string live = Write("orbvidt.log", Order("2") + start + Order("3"));
  EXPECT_EQ(Tables({live, older}, true), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Tables({live, older}, false), (std::vector<std::string>{"old", "1", "2", "3"}));
  const std::string fresh = Write("fresh.log", Order("7"));
  // With no start line anywhere, asking for the last start gives the whole log and not an empty
  // report.
  EXPECT_EQ(Tables({fresh}, true), (std::vector<std::string>{"7"}));
}

TEST_F(ShiftFiles, TheReportSaysWhenTheLogsLackTheStartOfTheShift) {
  const std::string start =
      Written([](const TLogWriter& log) { log.Start(1, "1.2-3-g0123456789ab", 256); }, 50);
  Event login;
  login.situation = "21";
  // Start, log-in, order: nothing is lacking, and the coverage text is empty. The two cases below
  // use the same three texts in other orders.
  EXPECT_EQ(Coverage({Write("whole.log", start + Processed(login) + Order("5"))}), "");

  // Rotation dropped the start: the oldest file begins within the shift.
  const std::string rotated = Coverage({Write("rotated.log", Order("5") + start + Processed(login))});
  EXPECT_NE(rotated.find("does not begin with the module's start"), std::string::npos) << rotated;
  EXPECT_NE(rotated.find("The first time it shows is 2026-12-24 09:02:58.204."), std::string::npos)
      << rotated;

  // The module started, but the station's people logged in before.
  const std::string late = Coverage({Write("late.log", start + Order("5") + Processed(login))});
  EXPECT_NE(late.find("after the shift's first log-in"), std::string::npos) << late;
  EXPECT_NE(late.find("station 1 (2026-12-22 12:06:02)"), std::string::npos) << late;
  EXPECT_NE(late.find("The first time it shows is 2026-12-24 09:02:50.203."), std::string::npos) << late;
}

TEST_F(ShiftFiles, AFileGivenTwiceOrATextHeldTwiceIsReadOnceWithANotice) {
  const std::string tx1 = Write("orbvidt.tx1", Order("1"));
  const std::string live = Write("orbvidt.log", Order("2"));
  // The "." component makes a different string for the same file, so comparing the paths as text
  // would not find the repeat.
  const std::string again = (dir_ / "." / "orbvidt.log").string();
  EXPECT_EQ(Tables({live, tx1, live, again}), (std::vector<std::string>{"1", "2"}));
  // The live log is given three times in all, yet one notice covers the repeats.
  EXPECT_EQ(Notices({live, tx1, live, again}),
            (std::vector<std::string>{"orbvidt.log was given more than once; it is read once."}));

  // A copy under another name, and the same text archived.
  const std::string copy = Write("copy.log", Order("1"));
  const std::string zipped = Zip("orbvidt.tx2.zip", {{"orbvidt.log", Order("1")}});
  // The oldest holder of a text is the one read, so the archive's entry is kept and both other
  // files are named as its copies. An entry is named as archive, colon, entry.
  EXPECT_EQ(Tables({zipped, tx1, live, copy}), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Notices({zipped, tx1, live, copy}),
            (std::vector<std::string>{
                "orbvidt.tx1 holds the same text as orbvidt.tx2.zip:orbvidt.log; it is read once, so nothing "
                "is counted twice.",
                "copy.log holds the same text as orbvidt.tx2.zip:orbvidt.log; it is read once, so nothing is "
                "counted twice."}));
  // Texts of the same size that differ are both read.
  EXPECT_EQ(Tables({Write("other.tx1", Order("3")), Write("other.log", Order("4"))}),
            (std::vector<std::string>{"3", "4"}));
}

TEST_F(ShiftFiles, HoursWithoutALineBetweenTwoFilesOfOneDayAreNoticed) {
  // Makes one plain line at a chosen time, which sets where a file begins. The Order text after it
  // sets where the file ends, at 09:02:58.204.
  auto at = [](const std::string& day, const std::string& time) {
    return day + " " + time + ":000 > Destroy\r\n";
  };
  const std::string older = Write("orbvidt.tx1", at("24.12.2026", "09:02:57") + Order("1"));
  const std::string live = Write("orbvidt.log", at("24.12.2026", "11:30:05") + Order("2"));
  // From 09:02:58.204 to 11:30:05.000 is 2 hours 27 minutes and about 7 seconds; the notice drops
  // the seconds.
  EXPECT_EQ(Notices({older, live}),
            (std::vector<std::string>{
                "The log has no line for 2 hours 27 minutes between orbvidt.tx1 (its last line at 2026-12-24 "
                "09:02:58.204) and orbvidt.log (its first line at 2026-12-24 11:30:05.000): a file may be "
                "missing, or the module logged nothing then."}));
  // Within the hour, and over the night between two days: no notice.
  EXPECT_EQ(Notices({Write("a.tx1", at("24.12.2026", "09:02:57") + Order("1")),
                     Write("a.log", at("24.12.2026", "10:02:57") + Order("2"))}),
            std::vector<std::string>{});
  // Nearly 23 hours pass here, but the two lines are on different days, and that alone keeps the
  // notice away.
  EXPECT_EQ(Notices({Zip("n.20261224.log.zip", {{"n.20261224.log", at("24.12.2026", "09:02:57")}}),
                     Write("n.log", at("25.12.2026", "08:00:00") + Order("2"))}),
            std::vector<std::string>{});
}

// The local day `daysAgo` days before today, as the log's file names stamp it.
std::string DayStamp(int daysAgo) {
  // Counted back from the real clock, because the files' write times, with which these names are
  // compared, come from the real clock too.
  const platform::LocalTime t =
      platform::ToLocal(static_cast<int64_t>(std::time(nullptr)) - daysAgo * 86400LL);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
  return text;
}

TEST_F(ShiftFiles, NumberedFilesFromBeforeTheDaysWereSetComeFirst) {
  auto written = [&](const std::string& name, int daysAgo) {
    // The name also serves as content, as OldestFirst is given only paths. The write time is then
    // moved back by whole days from the one the file system has just set.
    const std::string path = Write(name, name);
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(24 * daysAgo));
    return path;
  };
  const std::string live = written("t.log", 0);
  // The days were set: the numbered files stay from before.
  const std::string tx2 = written("t.tx2", 4), tx1 = written("t.tx1", 3);
  // Stamped with the day on which t.tx1 was last written, and itself written a day later. On that
  // shared day the numbered file has to come first.
  const std::string sameDay = written("t." + DayStamp(3) + ".log.zip", 2);
  const std::string later = written("t." + DayStamp(2) + ".log.zip", 1);
  EXPECT_EQ(OldestFirst({live, later, tx1, sameDay, tx2}),
            (std::vector<std::string>{tx2, tx1, sameDay, later, live}));
  // The days were set and later cleared: the dated files are the older.
  const std::string u1 = written("u.tx1", 1);
  // Both u.tx1 and this archive were written one day ago, so the write times cannot settle it. The
  // day in the archive's name, two days ago, makes it the older.
  const std::string uDated = written("u." + DayStamp(2) + ".log.zip", 1);
  const std::string uLive = written("u.log", 0);
  EXPECT_EQ(OldestFirst({uLive, u1, uDated}), (std::vector<std::string>{uDated, u1, uLive}));
}

// The parts are read on threads of their own, the rows given in the log's order.
TEST_F(ShiftFiles, ManyLogsGiveTheirRowsInTheOrderGiven) {
  // Twelve files of 40 rows give 480 rows, each named by file and row. Each name is a log of its
  // own, so they stay in the order given; sorting by name would put shift10.log before shift2.log.
  std::vector<std::string> files, expected;
  for (int i = 0; i < 12; ++i) {
    std::string text;
    for (int j = 0; j < 40; ++j) {
      expected.push_back(std::to_string(i) + "." + std::to_string(j));
      text += Order(expected.back());
    }
    files.push_back(Write("shift" + std::to_string(i) + ".log", text));
  }
  EXPECT_EQ(Tables(files), expected);
  // A row that cannot be written stops the readers, wherever they are.
  EXPECT_THROW(
      tq3host::report::ReadShift(files, false, {},
                                 [](const tq3host::report::ShiftRow&) { throw std::runtime_error("full"); }),
      std::runtime_error);
  // A part that is gone is named.
  fs::remove(files[7]);
  // Caught by hand and not with EXPECT_THROW, because the message has to name the file that is
  // gone.
  try {
    Tables(files);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("shift7.log"), std::string::npos) << e.what();
  }
}

TEST_F(ShiftFiles, TheSummaryNamesTheLevelOfEveryStartAndWhenTheMoneyIsTheTitles) {
  Event e;
  // Level 1 with a title and a record but no processed document: the part whose money can come
  // only from the titles.
  const std::string titlesOnly =
      Written([](const TLogWriter& log) { log.Start(1, "1.2", 1); }) + Marker() + Title(e) + Record(e);
  const std::string documents =
      Written([](const TLogWriter& log) { log.Start(1, "1.2", 256); }) + Processed(e);
  const auto summary = [&](const std::string& name, const std::string& text) {
    return tq3host::report::ReadShift({Write(name, text)}, false, {},
                                      [](const tq3host::report::ShiftRow&) {});
  };
  const auto mixed = summary("mixed.log", titlesOnly + documents);
  EXPECT_EQ(mixed.levels, (std::vector<int32_t>{1, 256}));
  // One such part is enough to make the whole shift incomplete, even though the other start logged
  // at level 256.
  EXPECT_TRUE(mixed.incomplete);
  const auto whole =
      summary("whole.log", documents +
                               // the start line of a release that named no build
                               "24.12.2026 09:02:59:000 Interface initialized ver 1, log level 2\r\n");
  // Levels are listed in the order of the starts and not by size. The second start has no commands
  // after it, so it does not make the shift incomplete.
  EXPECT_EQ(whole.levels, (std::vector<int32_t>{256, 2}));
  EXPECT_FALSE(whole.incomplete);
  // A log whose start rotated away: its rows tell.
  EXPECT_TRUE(summary("rotated.log", Marker() + Title(e) + Record(e)).incomplete);
}

TEST_F(ShiftFiles, TheCsvBeginsWithAByteOrderMarkUnlessAskedNot) {
  // Both passes write the same rows.csv, so the second also shows that an existing file is
  // replaced and not appended to.
  for (const bool mark : {true, false}) {
    tq3host::report::ReportRequest request;
    request.logFiles = {Write("orbvidt.log", Order("5"))};
    request.csv = (dir_ / "rows.csv").string();
    request.csvBom = mark;
    tq3host::report::WriteShiftReport(request);
    std::ifstream in(request.csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the beginning, which makes it a prefix test. The
    // escape \xBF ends before "number" because n is not a hexadecimal digit.
    EXPECT_EQ(text.rfind(mark ? "\xEF\xBB\xBFnumber,kind," : "number,kind,", 0), 0u) << mark;
  }
}

TEST_F(ShiftFiles, AFileThatCannotBeReadIsNamed) {
  try {
    Tables({(dir_ / "missing.log").string()});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.log"), std::string::npos) << e.what();
  }
  // Begins with the ZIP signature, so neither the name nor the first bytes give it away; it fails
  // only when its contents are read as an archive.
  const std::string broken = Write("orbvidt.tx1.zip", std::string("PK\x03\x04", 4) + "not an archive");
  EXPECT_THROW(Tables({broken}), std::runtime_error);
}

}  // namespace
