// The module's log under faults of the file system: a folder that cannot be
// created, a log file deleted or moved away while the module runs. The
// host's calls return, every title command is sent, and no queued line is
// lost.
#include "log_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace reliability {
namespace {

namespace fs = std::filesystem;

class UnwritableLog : public LogFaults, public ::testing::WithParamInterface<bool> {};

// Below a regular file no folder can be made, not even by root. More than
// the ring's 1 MiB is logged, so the writer also finds its ring full.
TEST_P(UnwritableLog, LosesOnlyTheLogAndNeverStallsTheHost) {
  std::ofstream(folder_ / "file") << "a file, not a folder";
  Start(/*testMode=*/GetParam(), /*logLevel=*/256, (folder_ / "file" / "sub" / "title.log").string());
  const std::u16string padding(40000, u'p');
  constexpr int kDocuments = 30;
  for (int n = 0; n < kDocuments; ++n) {
    EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", u"<Station code=\"1\" name=\"" + padding + u"\"/>"))), 0);
  }
  EXPECT_EQ(Commands(kDocuments).size(), size_t(kDocuments));
  Stop();
  EXPECT_EQ(faults32_record_count(), 0) << "a lost log line is no error report";
}

INSTANTIATE_TEST_SUITE_P(Modes, UnwritableLog, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

struct DisappearingCase {
  const char* name;
  bool moved;  // moved away rather than deleted
};

void PrintTo(const DisappearingCase& c, std::ostream* os) { *os << c.name; }

class DisappearingLog : public LogFaults, public ::testing::WithParamInterface<DisappearingCase> {};

// The file is closed after each batch, so the next line starts a new one;
// a file moved away keeps what it had.
TEST_P(DisappearingLog, TheNextLineStartsANewFile) {
  Start(/*testMode=*/true, /*logLevel=*/2);
  EXPECT_EQ(Deliver(Numbered(1)), 0);
  if (GetParam().moved) {
    fs::rename(logPath_, folder_ / "moved.log");
  } else {
    fs::remove(logPath_);
  }
  EXPECT_EQ(Deliver(Numbered(2)), 0);
  EXPECT_EQ(Commands(2).size(), 2u);
  Stop();
  EXPECT_EQ(Received(LogText()), Range(2, 2));
  if (GetParam().moved) {
    EXPECT_EQ(Received(ReadText(folder_ / "moved.log")), Range(1, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisappearingLog,
                         ::testing::Values(DisappearingCase{"Deleted", false},
                                           DisappearingCase{"MovedAway", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
