// The shift report over the log kept as daily archives: the module's log
// facade writes several days under a clock that the test moves, and the
// report reads the archives it leaves; a generated shift replayed with
// --log-days is reported whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common.lib/log_test_support.h"
#include "host/cli/Options.h"
#include "host/cli/Replay.h"
#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/Report.h"
#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"
#include "report_log_support.h"
#include "support/generated_orders.h"

namespace {

namespace fs = std::filesystem;
using logtest::FakeClock;
using logtest::FaultFs;
using logtest::Listing;
using logtest::TempFolder;
using tq3host::report::LogFilesOf;
using tq3host::report::ReadShift;
using tq3host::report::ShiftRow;

// Names the day and the number within it, so a lost, doubled or misplaced row shows up when the
// tables are compared.
std::string TableOf(int day, int n) { return "Day " + std::to_string(day) + " table " + std::to_string(n); }

TEST(ReportOfDailyArchives, CoversEveryCommandOfTheDaysKept) {
  TempFolder dir;
  FakeClock clock{logtest::Day(2024, 1, 1)};
  auto fs = std::make_shared<FaultFs>();
  // The file system's write clock and the log's own clock are the same FakeClock, so both move
  // together when the test sets a day.
  fs->writeClock = clock.Seam();
  const std::string live = dir / "orbvidt.log";
  constexpr int kCommandsADay = 40;
  {
    // The inner block destroys the log before the folder is listed and the report reads the files.
    TLogThread log(2, platform::Utf8ToUtf16(live), /*aTestMode=*/true, /*aLogDays=*/3,
                   TQueuedWriteFileEnv{fs, clock.Seam()});
    for (int day = 1; day <= 4; ++day) {
      for (int n = 0; n < kCommandsADay; ++n) {
        // Commands are ten minutes apart from 09:00. The last, n = 39, falls at 9 + 6 = 15 hours
        // and 3 * 10 = 30 minutes, so a day's commands stay within that day.
        clock.Set({2024, 1, day, 9 + n / 6, n % 6 * 10, 0, 0});
        report_test::Event e;
        e.table = TableOf(day, n);
        log.Log(TLogLevel::Documents, report_test::Processed(e));
      }
    }
    // The next day's first line archives the fourth day; the first day goes.
    clock.Set({2024, 1, 5, 8, 0, 0, 0});
    TLogWriter(&log).DestroyBegin();
  }
  EXPECT_EQ(Listing(dir.path()),
            "orbvidt.20240102.log.zip orbvidt.20240103.log.zip orbvidt.20240104.log.zip orbvidt.log");

  std::vector<std::string> expected;
  // Starts at day 2, because day 1's archive is gone: 3 days of 40 commands make 120 rows. The
  // fifth day's line in the live file is no command and adds none.
  for (int day = 2; day <= 4; ++day)
    for (int n = 0; n < kCommandsADay; ++n) expected.push_back(TableOf(day, n));
  std::vector<std::string> tables;
  // The second argument is false, so reading begins at the oldest file and not at the last start
  // of the module.
  const auto summary =
      ReadShift(LogFilesOf(live), false, {}, [&](const ShiftRow& row) { tables.push_back(row.facts.table); });
  EXPECT_EQ(tables, expected);
  EXPECT_EQ(summary.notices, std::vector<std::string>{});
}

TEST(ReportOfDailyArchives, AReplayedShiftWithLogDaysIsReportedWhole) {
  TempFolder dir;
  const fs::path shift = dir.path() / "shift";
  fs::create_directories(shift);
  constexpr int kDeliveries = 3000;
  const char* situations[] = {"3", "4", "5", "8", "11", "15"};
  for (int i = 0; i < kDeliveries; ++i) {
    test_support::GeneratedOrder order;
    // The three remainders vary the orders independently of the file count: six situations in
    // turn, 6 to 14 lines, versions 0 to 3.
    order.situation = situations[i % 6];
    order.seq = i + 1;
    order.lines = 6 + i % 9;
    order.version = i % 4;
    char name[32];
    // Zero padding makes the order of names the order of numbers: d00002.xml comes before
    // d00010.xml, which it would not without the zeros.
    std::snprintf(name, sizeof name, "d%05d.xml", i);
    std::ofstream(shift / name, std::ios::binary)
        << test_support::GeneratedDelivery(test_support::GeneratedOrderDocument(order));
  }
  const std::string log = dir / "log/orbvidt.log";
  const std::string csv = dir / "shift.csv";
  tq3host::Options options;
  options.command = "replay";
  options.inputs = {shift.string()};
  options.logFile = log;
  options.logLevel = 2;
  options.logDays = "3";
  options.csv = csv;
  ASSERT_EQ(tq3host::Replay(options), 0);

  // The log passed its size limit: a day's archive holds the first part.
  const std::vector<std::string> files = LogFilesOf(log);
  // Files come oldest first, so the archived part has to be at the front and the live log after
  // it.
  ASSERT_GE(files.size(), 2u);
  EXPECT_NE(files.front().find(".log.zip"), std::string::npos) << files.front();
  EXPECT_TRUE(fs::exists(csv));
  // Read from the last start on, as a replay's own report is. All 3000 commands come out only if
  // no start line follows the first of them in either part. The rows themselves are not needed, so
  // the callback is empty.
  const auto summary = ReadShift(files, true, {}, [](const ShiftRow&) {});
  EXPECT_EQ(summary.commands, uint64_t(kDeliveries));
  EXPECT_EQ(summary.rows, uint64_t(kDeliveries));
  EXPECT_EQ(summary.notices, std::vector<std::string>{});
}

}  // namespace
