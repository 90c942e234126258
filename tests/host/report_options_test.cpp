// The report's command line: which marks count as a second look, the
// address of the recordings, and what the report writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/Options.h"
#include "host/cli/report/SecondLook.h"

namespace {

using tq3host::report::SecondLookChoice;

// Takes the arguments by value because argv points into these very strings. The program name goes
// in before the pointers are collected, since inserting later would shift the strings and leave
// the pointers wrong.
tq3host::Options Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tq3host");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return tq3host::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ReportOptions, TheMarksThatCountAsASecondLook) {
  const auto byDefault = SecondLookChoice("");
  EXPECT_EQ(std::count(byDefault.begin(), byDefault.end(), "discount"), 0);
  EXPECT_EQ(std::count(byDefault.begin(), byDefault.end(), "removed"), 1);
  // The result keeps the order of first mention, drops the repeated "void" and ignores the empty
  // piece after the last comma.
  EXPECT_EQ(SecondLookChoice("void,discount,void,"), (std::vector<std::string>{"void", "discount"}));
  // Caught by hand rather than with EXPECT_THROW because the message matters too: it must quote
  // the mark that was not recognised.
  try {
    SecondLookChoice("void,Voids");
    FAIL() << "an unknown mark was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"Voids\""), std::string::npos) << e.what();
  }
}

TEST(ReportOptions, TheVideoAddressOpensARecordingAndNothingElse) {
  EXPECT_EQ(
      Parse({"report", "a.log", "-o", "p.html", "--video-url", "rtsp://nvr/{station}?t={time}"}).videoUrl,
      "rtsp://nvr/{station}?t={time}");
  // The last address has no scheme at all, so a check that only refuses known bad schemes would
  // let it through.
  for (const char* url : {"javascript:alert(1)", "data:text/html,x", "file:///etc/passwd", "//nvr/x"})
    EXPECT_THROW(Parse({"report", "a.log", "-o", "p.html", "--video-url", url}), std::invalid_argument)
        << url;
}

TEST(ReportOptions, LogDaysAreADayCountFrom1To999) {
  // Without the option the text stays empty, which keeps "not given" apart from any number. "3d"
  // shows that the whole text must be a number, not just its start.
  EXPECT_EQ(Parse({"replay"}).logDays, "");
  EXPECT_EQ(Parse({"replay", "--log-days", "3"}).logDays, "3");
  EXPECT_EQ(Parse({"replay", "--log-days", "999"}).logDays, "999");
  for (const char* days : {"0", "1000", "-2", "three", "3d"})
    EXPECT_THROW(Parse({"replay", "--log-days", days}), std::invalid_argument) << days;
}

TEST(ReportOptions, AReportWritesAPageACsvFileOrBoth) {
  EXPECT_EQ(Parse({"report", "a.log", "--csv", "rows.csv"}).csv, "rows.csv");
  EXPECT_TRUE(Parse({"report", "a.log", "--csv", "rows.csv"}).csvBom);
  EXPECT_FALSE(Parse({"report", "a.log", "--csv", "rows.csv", "--csv-no-bom"}).csvBom);
  // One call lacks an output and the next lacks a log; either alone is refused.
  EXPECT_THROW(Parse({"report", "a.log"}), std::invalid_argument);
  EXPECT_THROW(Parse({"report", "-o", "p.html"}), std::invalid_argument);
}

}  // namespace
