// The report reads every line the module writes: the golden logs of every
// stream, in both modes, give no unreadable text and no unreadable row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "common.lib/log_test_support.h"
#include "host/cli/report/LogEntries.h"
#include "report_log_support.h"

namespace {

namespace fs = std::filesystem;
using tq3host::report::RowKind;

fs::path GoldenFolder() {
  const char* dir = std::getenv("ORBVIDT_SOURCE_DIR");
  return (dir ? fs::path(dir) : fs::path(".")) / "tests" / "title" / "data" / "golden";
}

// The golden logs keep "<time>" where the module wrote its time stamp.
std::string WithTimeStamps(const std::string& log) {
  std::string out;
  for (size_t at = 0; at < log.size();) {
    const size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
    std::string_view line(log.data() + at, end - at);
    if (line.starts_with("<time>")) {
      out += "24.12.2026 09:02:57:203";
      line.remove_prefix(6);
    }
    out += line;
    at = end;
  }
  return out;
}

TEST(ReportOfTheGoldenLogs, HasNoUnreadableRow) {
  size_t logs = 0;
  for (const auto& entry : fs::recursive_directory_iterator(GoldenFolder())) {
    if (entry.path().filename() != "log.txt") continue;
    ++logs;
    const std::string log = WithTimeStamps(logtest::ReadAll(entry.path().string()));
    for (const tq3host::report::ShiftRow& row : report_test::RowsOf(log)) {
      EXPECT_NE(row.kind, RowKind::Unreadable)
          << entry.path() << " line " << row.place.line << ": " << row.logText
          << (row.notes.empty() ? "" : " (" + row.notes.front() + ")");
    }
  }
  EXPECT_GT(logs, 0u);
}

}  // namespace
