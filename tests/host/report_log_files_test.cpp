// The log files of a shift: rotated and archived files taken oldest first,
// archives read entry by entry, a replay's report from its own start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common.lib/ZipArchive.h"
#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/Report.h"
#include "report_log_support.h"

namespace {

namespace fs = std::filesystem;
using namespace report_test;
using tq3host::report::OldestFirst;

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

class ShiftFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tq3host_report_" + std::to_string(std::random_device()()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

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
    for (const auto& [entry, text] : entries) fs::remove(dir_ / (entry + ".src"));
    return (dir_ / name).string();
  }
  // The tables of the rows, in the order the report gives them.
  static std::vector<std::string> Tables(const std::vector<std::string>& files, bool fromLastStart = false) {
    std::vector<std::string> tables;
    tq3host::report::ReadShift(files, fromLastStart, {}, [&](const tq3host::report::ShiftRow& row) {
      tables.push_back(row.facts.table);
    });
    return tables;
  }
  static std::string Coverage(const std::vector<std::string>& files) {
    return tq3host::report::ReadShift(files, false, {}, [](const tq3host::report::ShiftRow&) {}).coverage;
  }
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
  EXPECT_EQ(Tables({live, first, zipped}), (std::vector<std::string>{"3", "4", "5"}));

  // A day's archive holds the day's files as entries, in the order added.
  const std::string day = Zip("titles.20240105.log.zip",
                              {{"titles.20240105.log", Order("1")}, {"titles.20240105_1.log", Order("2")}});
  const std::string today = Write("titles.log", Order("6"));
  EXPECT_EQ(Tables({today, day}), (std::vector<std::string>{"1", "2", "6"}));
}

TEST_F(ShiftFiles, AReplayShowsOnlyWhatFollowsItsStart) {
  // The start line of an earlier module and the one that names its version.
  const std::string earlier = Stamped("Interface initialized ver 1, log level 256");
  const std::string start = Stamped("Interface initialized ver 1 (1.2-3-g0123456789ab), log level 256");
  const std::string older = Write("orbvidt.tx1", earlier + Order("old") + start + Order("1"));
  const std::string live = Write("orbvidt.log", Order("2") + start + Order("3"));
  EXPECT_EQ(Tables({live, older}, true), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Tables({live, older}, false), (std::vector<std::string>{"old", "1", "2", "3"}));
  const std::string fresh = Write("fresh.log", Order("7"));
  EXPECT_EQ(Tables({fresh}, true), (std::vector<std::string>{"7"}));
}

TEST_F(ShiftFiles, TheReportSaysWhenTheLogsLackTheStartOfTheShift) {
  const std::string start = Stamped("Interface initialized ver 1, log level 256", 50);
  Event login;
  login.situation = "21";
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

// The parts are read on threads of their own, the rows given in the log's order.
TEST_F(ShiftFiles, ManyLogsGiveTheirRowsInTheOrderGiven) {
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
  try {
    Tables(files);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("shift7.log"), std::string::npos) << e.what();
  }
}

TEST_F(ShiftFiles, TheSummaryNamesTheLevelOfEveryStartAndWhenTheMoneyIsTheTitles) {
  Event e;
  const std::string titlesOnly =
      Stamped("Interface initialized ver 1 (1.2), log level 1") + Marker() + Title(e) + Record(e);
  const std::string documents = Stamped("Interface initialized ver 1 (1.2), log level 256") + Processed(e);
  const auto summary = [&](const std::string& name, const std::string& text) {
    return tq3host::report::ReadShift({Write(name, text)}, false, {},
                                      [](const tq3host::report::ShiftRow&) {});
  };
  const auto mixed = summary("mixed.log", titlesOnly + documents);
  EXPECT_EQ(mixed.levels, (std::vector<int32_t>{1, 256}));
  EXPECT_TRUE(mixed.incomplete);
  const auto whole = summary("whole.log", documents + Stamped("Interface initialized ver 1, log level 2"));
  EXPECT_EQ(whole.levels, (std::vector<int32_t>{256, 2}));
  EXPECT_FALSE(whole.incomplete);
  // A log whose start rotated away: its rows tell.
  EXPECT_TRUE(summary("rotated.log", Marker() + Title(e) + Record(e)).incomplete);
}

TEST_F(ShiftFiles, TheCsvBeginsWithAByteOrderMarkUnlessAskedNot) {
  for (const bool mark : {true, false}) {
    tq3host::report::ReportRequest request;
    request.logFiles = {Write("orbvidt.log", Order("5"))};
    request.csv = (dir_ / "rows.csv").string();
    request.csvBom = mark;
    tq3host::report::WriteShiftReport(request);
    std::ifstream in(request.csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  const std::string broken = Write("orbvidt.tx1.zip", std::string("PK\x03\x04", 4) + "not an archive");
  EXPECT_THROW(Tables({broken}), std::runtime_error);
}

}  // namespace
