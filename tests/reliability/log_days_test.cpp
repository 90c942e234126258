// Interface setting 2 as the module reads it from the host: a number of days
// keeps the log as daily archives (a log file left from an earlier day goes
// into that day's archive at the first line); any other text keeps the
// numbered files, and the log's first lines say so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "log_faults.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

struct DaysCase {
  const char* name;
  const char* setting;  // nullptr: not set
  bool daily;           // the day's archive is written
  bool refused;         // the log says the setting was refused
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.name; }

class LogDaysSetting : public LogFaults, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(LogDaysSetting, SelectsDailyArchivesOrSaysWhyNot) {
  const DaysCase& c = GetParam();
  // A log left from three days ago.
  fs::create_directories(folder_);
  const fs::path live = folder_ / "title.log";
  std::ofstream(live, std::ios::binary) << "old line\r\n";
  const auto old = fs::last_write_time(live) - std::chrono::hours(72);
  fs::last_write_time(live, old);
  const platform::LocalTime local =
      platform::ToLocal(platform::DefaultFileSystem()->ModificationTime(live.string()).value_or(0));
  char day[16];
  std::snprintf(day, sizeof day, "%04d%02d%02d", local.year, local.month, local.day);
  const fs::path archive = folder_ / ("title." + std::string(day) + ".log.zip");

  if (c.setting) host_.SetStrSetting(2, c.setting);
  Start(/*testMode=*/true, /*logLevel=*/2, live.string());
  EXPECT_EQ(Deliver(Numbered(1)), 0);
  EXPECT_EQ(Commands(1).size(), 1u);
  Stop();
  EXPECT_EQ(fs::exists(archive), c.daily) << archive;
  const std::string log = LogText();
  EXPECT_EQ(log.find("old line") != std::string::npos, !c.daily);
  EXPECT_EQ(Received(log), Range(1, 1));
  EXPECT_EQ(log.find("The log days setting \"") != std::string::npos, c.refused) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogDaysSetting,
    ::testing::Values(DaysCase{"NotSet", nullptr, false, false}, DaysCase{"Empty", "", false, false},
                      DaysCase{"ThreeDays", "3", true, false}, DaysCase{"Zero", "0", false, true},
                      DaysCase{"TooMany", "1000", false, true}, DaysCase{"NotANumber", "three", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
