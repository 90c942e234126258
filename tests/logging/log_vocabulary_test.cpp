// Every kind of line the title service writes, written through the writer
// and read back through the reader the shift report uses.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "common.lib/log_test_support.h"
#include "logging/LogThreadUnit.h"
#include "logging/LogVocabulary.h"
#include "platform/codepage.h"

namespace {

using logtest::ReadAll;
using logtest::TempFolder;

struct ReadBack {
  LogLineKind kind;
  int32_t code;
  std::string text;  // the kind's own text
};

std::vector<ReadBack> ReadLines(const std::string& log) {
  std::vector<ReadBack> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<TLogLine> read = ReadLogLine(line);
    if (!read) {
      ADD_FAILURE() << "not read back: " << line;
      continue;
    }
    lines.push_back({read->kind, read->code, line.substr(read->text)});
  }
  return lines;
}

// The writer's every line, outside test mode and in it, at the level that
// writes them all.
std::string WriteEveryKind(const std::string& path, bool testMode) {
  {
    TLogThread log(256, platform::Utf8ToUtf16(path), testMode);
    const TLogWriter writer(&log);
    writer.Start(1, "1.4.0", 256);
    writer.Received("<a Situation=\"3\"/>");
    writer.ReceiveFailed("out of memory");
    writer.Document("<a Situation=\"3\"><PrevXML/></a>");
    writer.PreviousInRoot();
    writer.TransformFailed("Mode_3", "the transformation failed: gate broken");
    writer.TransformFailed("ZAV_BK", "the stylesheet does not compile");
    writer.Sent("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Title/>\r\n",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Document/>\r\n");
    writer.Sent("", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Document/>\r\n");
    writer.Failure(2433, "Exception processing XML: <TQ3CMD/>");
    writer.ReportFailed(2433, "Library libfaults32.so not loaded.");
    writer.HostCallDropped("Releasing a host interface", "External exception C0000005");
    writer.DestroyBegin();
    writer.DestroyUnsent(1);
    writer.DestroyUnsent(5);
    writer.DestroyEnd();
    writer.LogDaysRefused("30\r\ndays");
  }
  return ReadAll(path);
}

TEST(LogVocabulary, EveryKindWrittenIsReadBackAsItsKind) {
  using enum LogLineKind;
  TempFolder dir;
  for (const bool testMode : {false, true}) {
    const std::string path = dir / (testMode ? "test.log" : "sender.log");
    const std::vector<ReadBack> lines = ReadLines(WriteEveryKind(path, testMode));
    std::vector<LogLineKind> kinds;
    for (const ReadBack& line : lines) kinds.push_back(line.kind);
    std::vector<LogLineKind> expected = {Start,           Received,        ReceiveFailed, Xml, PreviousInRoot,
                                         TransformFailed, TransformFailed, Sent,          Xml, Xml};
    // The record goes with the title outside test mode only.
    if (!testMode) expected.insert(expected.end(), {Xml, Xml});
    expected.insert(expected.end(), {Printing, Sent, Failure, ReportFailed, HostCallDropped, DestroyBegin,
                                     DestroyUnsent, DestroyUnsent, DestroyEnd, LogDaysRefused});
    ASSERT_EQ(kinds, expected) << (testMode ? "test mode" : "sender thread");
    const ReadBack& received = lines[1];
    EXPECT_EQ(received.text, "<a Situation=\"3\"/>");
    EXPECT_EQ(lines.back().text.find("The log days setting \"30  days\" is not a number"), 0u)
        << lines.back().text;
    const ReadBack& failure = lines[lines.size() - 8];
    EXPECT_EQ(failure.code, 2433);
    EXPECT_EQ(failure.text, "Exception processing XML: <TQ3CMD/>");
    const ReadBack& reportFailed = lines[lines.size() - 7];
    EXPECT_EQ(reportFailed.code, 2433);
    EXPECT_EQ(reportFailed.text, "Library libfaults32.so not loaded.");
    EXPECT_EQ(lines[lines.size() - 6].text, "External exception C0000005");
  }
}

// A failure's text is cut to 255 UTF-16 units: a character of two units
// that the cut divides leaves U+FFFD, as the cut half would be written.
TEST(LogVocabulary, AFailureTextIsCutTo255Utf16Units) {
  TempFolder dir;
  const std::string path = dir / "cut.log";
  const std::string smiley = "\xF0\x9F\x98\x80";
  const std::string cases[] = {std::string(300, 'a'), std::string(254, 'b') + smiley + "tail",
                               std::string(253, 'c') + smiley + "tail", std::string(100, 'd') + "\xD0\x96"};
  {
    TLogThread log(0, platform::Utf8ToUtf16(path), true);
    for (const std::string& text : cases) TLogWriter(&log).Failure(101, text);
  }
  const std::vector<ReadBack> lines = ReadLines(ReadAll(path));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, std::string(255, 'a'));
  EXPECT_EQ(lines[1].text, std::string(254, 'b') + "\xEF\xBF\xBD");
  EXPECT_EQ(lines[2].text, std::string(253, 'c') + smiley);
  EXPECT_EQ(lines[3].text, cases[3]);
}

TEST(LogVocabulary, WritesNothingBelowItsLevelOrWithoutALog) {
  TempFolder dir;
  const std::string path = dir / "quiet.log";
  {
    TLogThread log(0, platform::Utf8ToUtf16(path), true);
    const TLogWriter writer(&log);
    writer.Received("<a/>");
    writer.Document("<a/>");
    writer.PreviousInRoot();
    writer.Sent("<T/>", "<R/>");
    writer.DestroyBegin();
    TLogWriter().Failure(101, "nowhere");
  }
  EXPECT_EQ(ReadLines(ReadAll(path)).size(), 1u);
}

TEST(LogVocabulary, LinesTheModuleDoesNotWriteAreNotRead) {
  for (const char* line : {"24.12.2026 09:02:57:203 Something else", "24.12.2026 09:02:57:203 Error x: y",
                           "24.12.2026 09:02:57:203 Mode_: z", "plain text", "24.12.2026 09:02:57:203x"}) {
    EXPECT_FALSE(ReadLogLine(line).has_value()) << line;
  }
  std::string time;
  EXPECT_TRUE(ReadLogStamp("24.12.2026 09.02.57.203 > Destroy", time));
  EXPECT_EQ(time, "2026-12-24 09:02:57.203");
}

}  // namespace
