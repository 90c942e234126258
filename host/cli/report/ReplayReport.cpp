/*
 * Gives a replay a log to report on: the constructor settles the path, Write reads that log, and
 * the destructor deletes a temporary folder, so Write has to run while the object lives.
 */
#include "host/cli/report/ReplayReport.h"

#include <cstdio>
#include <random>
#include <vector>

#include "host/cli/report/LogFileOrder.h"
#include "host/cli/report/Report.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

}  // namespace

ReplayReport::ReplayReport(const Options& given) : options_(given) {
  // Returning here leaves temporary_ empty, which tells the destructor to delete nothing.
  if ((options_.report.empty() && options_.csv.empty()) || !options_.logFile.empty()) return;
  std::random_device random;
  temporary_ = fs::temp_directory_path() / ("tq3host-report-" + std::to_string(random()));
  fs::create_directories(temporary_);
  options_.logFile = (temporary_ / "orbvidt.log").string();
}

ReplayReport::~ReplayReport() {
  if (temporary_.empty()) return;
  // With an error_code a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(temporary_, ignored);
}

void ReplayReport::Write() const {
  if (options_.report.empty() && options_.csv.empty()) return;
  const ShiftSummary summary = WriteShiftReport(RequestOf(options_, LogFilesOf(options_.logFile), true));
  std::printf("%s\n", ReportLine(options_.report.empty() ? options_.csv : options_.report, summary).c_str());
}

}  // namespace tq3host::report
