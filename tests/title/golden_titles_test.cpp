// Every title command the host receives, the log (without its time stamps)
// and the error reports for the golden streams, byte for byte as recorded in
// tests/title/data/golden: in test mode and with the sender thread, through
// the exports of the built module.
//
// To record them anew after a change that is meant to alter them, run this
// test with ORBVIDT_WRITE_GOLDEN=1; it then writes the files in the source
// tree instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "golden_documents.h"
#include "orbvidt_version.h"
#include "title/DeliveryFilter.h"
#include "title_service_fixture.h"

namespace title_test {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  const char* dir = std::getenv("ORBVIDT_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::path(".");
}

const std::vector<GoldenStream>& Streams() {
  static const std::vector<GoldenStream> streams =
      GoldenStreams((SourceDir() / "examples" / "shift").string());
  return streams;
}

bool Writing() {
  const char* write = std::getenv("ORBVIDT_WRITE_GOLDEN");
  return write && *write && std::string(write) != "0";
}

// The log with every time stamp that starts a line replaced by "<time>" and
// the build's version in the first line, the start line, by "<version>": the
// recorded logs hold for every build.
std::string WithoutTimeAndVersion(const std::string& log) {
  static const std::regex kStamp(R"((^|\n)\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3})");
  std::string masked = std::regex_replace(log, kStamp, "$1<time>");
  const std::string version = "(" ORBVIDT_VERSION ")";
  const size_t at = masked.find(version);
  if (at != std::string::npos && at < masked.find('\n')) masked.replace(at, version.size(), "(<version>)");
  return masked;
}

std::string Describe(const std::vector<ErrorReport>& reports) {
  std::string text;
  for (const ErrorReport& r : reports) text += std::to_string(r.code) + ": " + r.text + "\n";
  return text;
}

// Where two texts part, with a little of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  return "they differ at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + " (now " +
         std::to_string(actual.size()) + ")\nrecorded: ..." + expected.substr(from, 200) + "\nnow:      ..." +
         actual.substr(from, 200);
}

struct Mode {
  const char* name;
  bool testMode;
};

struct Case {
  const char* stream;
  Mode mode;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.stream << " " << c.mode.name; }

// The large streams go through the sender thread only: test mode takes the
// same path for them as for the small ones.
const Case kCases[] = {
    {"shift", {"test_mode", true}},      {"shift", {"sender_thread", false}},
    {"lifecycle", {"test_mode", true}},  {"lifecycle", {"sender_thread", false}},
    {"purchase", {"test_mode", true}},   {"purchase", {"sender_thread", false}},
    {"layouts", {"test_mode", true}},    {"layouts", {"sender_thread", false}},
    {"corners", {"test_mode", true}},    {"corners", {"sender_thread", false}},
    {"marks", {"test_mode", true}},      {"marks", {"sender_thread", false}},
    {"large", {"sender_thread", false}},
};

class GoldenTitles : public TitleService, public ::testing::WithParamInterface<Case> {
 protected:
  const GoldenStream& Stream() const {
    for (const GoldenStream& s : Streams())
      if (s.name == GetParam().stream) return s;
    throw std::logic_error("no such stream");
  }

  // Hands the stream on one delivery at a time: outside test mode the next
  // follows once the sender has sent the command of the one before, so the
  // log's lines come in one order.
  void Run(const GoldenStream& stream, bool testMode) {
    Start(testMode, stream.large ? 0 : 256);
    size_t expected = 0;
    for (const std::u16string& delivery : stream.deliveries) {
      Deliver(delivery);
      bool accepted = false;
      try {
        accepted = ReadDelivery(delivery).has_value();
      } catch (const std::exception&) {
      }
      if (accepted) {
        ASSERT_TRUE(host_.WaitForQueries(++expected, kNoHang));
      }
    }
    Stop();
  }

  void Check(const fs::path& file, const std::string& actual) {
    if (Writing()) {
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << actual;
      return;
    }
    const std::string expected = ReadText(file);
    ASSERT_TRUE(fs::exists(file)) << file << " is missing";
    EXPECT_TRUE(expected == actual) << file.string() << ": " << FirstDifference(expected, actual);
  }
};

TEST_P(GoldenTitles, MatchTheRecordedBytes) {
  const GoldenStream& stream = Stream();
  const Mode mode = GetParam().mode;
  Run(stream, mode.testMode);
  const fs::path folder = SourceDir() / "tests" / "title" / "data" / "golden" / stream.name / mode.name;
  if (Writing()) fs::remove_all(folder);
  const std::vector<std::string> queries = host_.Queries();
  for (size_t i = 0; i < queries.size(); ++i) {
    std::string number = std::to_string(i + 1);
    number.insert(0, 4 - number.size(), '0');
    Check(folder / ("command_" + number + ".xml"), queries[i]);
  }
  if (!Writing()) {
    size_t recorded = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      recorded += entry.path().filename().string().starts_with("command_") ? 1 : 0;
    EXPECT_EQ(queries.size(), recorded) << "title commands";
  }
  Check(folder / "log.txt", WithoutTimeAndVersion(ReadText(logPath_)));
  Check(folder / "errors.txt", Describe(ErrorReports()));
}

INSTANTIATE_TEST_SUITE_P(Streams, GoldenTitles, ::testing::ValuesIn(kCases), [](const auto& info) {
  return std::string(info.param.stream) + "_" + info.param.mode.name;
});

}  // namespace
}  // namespace title_test
