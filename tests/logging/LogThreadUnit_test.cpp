/*
 * Drives TLogThread through its public calls and checks the bytes and files it leaves in a
 * temporary folder. The constructor takes the configured level, the file name in UTF-16 and a test
 * mode flag. With the flag on, the tests read the file while the object is still alive. With it
 * off, they let the object go out of scope first, because its destructor writes what is still
 * queued.
 */
#include "logging/LogThreadUnit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "common.lib/log_test_support.h"
#include "platform/codepage.h"

namespace {

using logtest::Listing;
using logtest::ReadAll;
using logtest::TempFolder;

class LogThreadTest : public ::testing::Test {
 protected:
  TempFolder dir;
  // Built from dir, so it has to stay declared after it.
  std::string log = dir / "titles.log";
  std::u16string Name() const { return platform::Utf8ToUtf16(log); }
};

// The bytes expected for the message alone, without the line that follows it in the test.
struct LineEndCase {
  const char* name;
  std::string message;
  std::string written;
};

class LineEnds : public LogThreadTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnds, CrLfIsAddedUnlessTheTextEndsWithALineFeedOrLfCr) {
  TLogThread facade(0, Name(), true);
  facade.Log(TLogLevel::Essential, GetParam().message);
  // The second line shows where the first one ended: a missing or doubled line break would change
  // what stands before it.
  facade.Log(TLogLevel::Essential, "next");
  EXPECT_EQ(ReadAll(log), GetParam().written + "next\r\n");
}

// A lone line feed is the exception to the rule: a text of one character gets its CR LF all the
// same, which gives "\n\r\n".
INSTANTIATE_TEST_SUITE_P(Cases, LineEnds,
                         ::testing::Values(LineEndCase{"Empty", "", "\r\n"},                     //
                                           LineEndCase{"OneChar", "x", "x\r\n"},                 //
                                           LineEndCase{"LoneLineFeed", "\n", "\n\r\n"},          //
                                           LineEndCase{"Plain", "order 17", "order 17\r\n"},     //
                                           LineEndCase{"CrLf", "order 17\r\n", "order 17\r\n"},  //
                                           LineEndCase{"Lf", "order 17\n", "order 17\n"},        //
                                           LineEndCase{"LfCr", "order 17\n\r", "order 17\n\r"},  //
                                           LineEndCase{"LfThenText", "order\nx",
                                                       "order\nx\r\n"},  // never glued to the next
                                           LineEndCase{"Cyrillic", "\u0431", "\xD0\xB1\r\n"},  //
                                           LineEndCase{"Euro", "\u20ac 5", "\xE2\x82\xAC 5\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  int32_t configured;
  int32_t line;
  bool written;
};

class Levels : public LogThreadTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Levels, ALineIsWrittenWhenItsLevelIsNotAboveTheConfiguredOne) {
  TLogThread facade(GetParam().configured, Name(), true);
  // The cast lets the cases use levels between and below the usual ones, such as -5.
  facade.Log(static_cast<TLogLevel>(GetParam().line), "line");
  EXPECT_EQ(ReadAll(log), GetParam().written ? "line\r\n" : "");
}

// The comparison is a plain signed one: 255 still drops a line of 256, a configured -1 drops even
// level 0, and a line of -5 passes at 0.
INSTANTIATE_TEST_SUITE_P(Cases, Levels,
                         ::testing::Values(LevelCase{0, 0, true}, LevelCase{0, 1, false},
                                           LevelCase{1, 1, true}, LevelCase{1, 2, false},
                                           LevelCase{255, 2, true}, LevelCase{255, 256, false},
                                           LevelCase{256, 256, true}, LevelCase{-1, 0, false},
                                           LevelCase{0, -5, true}));

TEST_F(LogThreadTest, ALevelChangeAppliesToTheNextLine) {
  TLogThread facade(0, Name(), true);
  facade.Log(TLogLevel::Documents, "dropped");
  // The level is checked when a line is logged, so raising it does not bring back the line dropped
  // before.
  facade.SetLogLevel(2);
  facade.Log(TLogLevel::Documents, "kept");
  EXPECT_EQ(ReadAll(log), "kept\r\n");
}

TEST_F(LogThreadTest, AnEmptyNameCreatesNothingAndLogsNothing) {
  const auto cwd = std::filesystem::current_path();
  // A file made from an empty or relative name would land in the current folder, so that folder is
  // made the one being watched.
  std::filesystem::current_path(dir.path());
  {
    TLogThread facade(256, u"", true);
    facade.Log(TLogLevel::Essential, "nowhere");
  }
  // The current folder belongs to the whole process; it is put back before the temporary folder
  // goes away and other tests run.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(Listing(dir.path()), "");
}

TEST_F(LogThreadTest, TheFolderIsCreatedAtOnceAndTheFileWithTheFirstLine) {
  const std::string nested = dir / "a/b/titles.log";
  {
    TLogThread facade(0, platform::Utf8ToUtf16(nested), false);
    // The constructor has already made both folder levels, since the listing works, but no file
    // yet.
    EXPECT_EQ(Listing(dir.path() / "a/b"), "");
    facade.Log(TLogLevel::Essential, "first");
  }
  EXPECT_EQ(ReadAll(nested), "first\r\n");
}

TEST_F(LogThreadTest, AnUnwritableLocationLosesLinesWithoutRaising) {
  // A plain file takes the name of the folder the log would need, so the folder cannot be created.
  logtest::WriteAll(dir / "plain", "a file where a folder should be");
  for (bool testMode : {true, false}) {
    TLogThread facade(0, platform::Utf8ToUtf16(dir / "plain/titles.log"), testMode);
    facade.Log(TLogLevel::Essential, "lost");
  }
  EXPECT_EQ(ReadAll(dir / "plain"), "a file where a folder should be");
}

TEST_F(LogThreadTest, LinesFromManyThreadsArriveWholeAndInTheirOrder) {
  constexpr int kThreads = 8;
  constexpr int kLines = 300;
  {
    TLogThread facade(0, Name(), false);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&facade, t] {
        for (int i = 0; i < kLines; ++i)
          facade.Log(TLogLevel::Essential, "thread " + std::to_string(t) + " line " + std::to_string(i) +
                                               " " + std::string(150, static_cast<char>('a' + t)));
      });
    // The threads hold a reference to the facade, so they must end before it is destroyed.
    for (auto& th : threads) th.join();
  }  // destruction writes what is queued
  std::istringstream content(ReadAll(log));
  std::vector<int> next(kThreads, 0);
  for (std::string line; std::getline(content, line);) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    // The number is used as an index next, so a garbled one must stop the test.
    ASSERT_TRUE(t >= 0 && t < kThreads);
    // Lines of different threads may mix, but those of one thread must count up without a gap.
    EXPECT_EQ(i, next[t]++);
    // The last 151 characters are the 150 letters of the thread and the CR, which getline leaves
    // in place because it splits at the line feed. A foreign letter would mean that two lines ran
    // together.
    EXPECT_EQ(line.substr(line.size() - 151), std::string(150, static_cast<char>('a' + t)) + "\r");
  }
  for (int n : next) EXPECT_EQ(n, kLines);
}

TEST_F(LogThreadTest, ALogPastTenMebibytesRotatesToTheFirstNumberedFile) {
  TLogThread facade(0, Name(), true);
  // 10 x 1024 x 1024 bytes, and the added CR LF takes the file past that. It is renamed straight
  // after this write, so until the next line no titles.log exists.
  facade.Log(TLogLevel::Essential, std::string(10485760, 'a'));
  EXPECT_EQ(Listing(dir.path()), "titles.tx1");
  facade.Log(TLogLevel::Essential, "fresh");
  EXPECT_EQ(Listing(dir.path()), "titles.log titles.tx1");
  EXPECT_EQ(ReadAll(log), "fresh\r\n");
}

// A text that costs something is made only for a line that is written, and a
// failure while making it loses that line alone.
TEST_F(LogThreadTest, AMadeTextIsMadeOnlyForALineThatPasses) {
  TLogThread facade(1, Name(), true);
  int made = 0;
  facade.Log(TLogLevel::Documents, [&] {
    ++made;
    return std::string("dropped");
  });
  facade.Log(TLogLevel::Commands, [&] {
    ++made;
    return std::string("kept");
  });
  // The exception does not leave Log, and the line after it is written as usual.
  facade.Log(TLogLevel::Essential, []() -> std::string { throw std::bad_alloc(); });
  facade.Log(TLogLevel::Essential, "next");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(ReadAll(log), "kept\r\nnext\r\n");
}

// A message whose directives do not match its arguments loses its line and
// no other.
TEST_F(LogThreadTest, FormattedLinesTakeTextArgumentsAndLoseAMismatchWithoutRaising) {
  TLogThread facade(1, Name(), true);
  const std::string args[] = {"17", "100%"};
  // An argument goes in as it is, so the percent sign of "100%" stays and the %% of the format
  // adds one more.
  facade.Log(TLogLevel::Essential, "order %s at %s%%", args);
  // Three directives for two arguments, and then a number directive for text: both lines are lost.
  facade.Log(TLogLevel::Essential, "%s %s %s", args);
  facade.Log(TLogLevel::Essential, "%d", args);
  facade.Log(TLogLevel::Commands, "%s%%", std::span<const std::string>(args, 1));
  EXPECT_EQ(ReadAll(log), "order 17 at 100%%\r\n17%\r\n");
}

}  // namespace
