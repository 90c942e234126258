#pragma once
// `tq3host report LOG ... -o PAGE.html` and the report of `replay --report`.
#include <functional>
#include <string>
#include <vector>

#include "host/cli/Options.h"
#include "host/cli/report/ShiftSummary.h"

namespace tq3host::report {

// Reads the log files, taken oldest first whatever order they are given in,
// and hands on the report's rows in order; with `fromLastStart` only those
// from the module's last start on. Only reads the files. Throws
// std::runtime_error for a file that cannot be read.
ShiftSummary ReadShift(const std::vector<std::string>& logFiles, bool fromLastStart,
                       const std::function<void(const ShiftRow&)>& row);

// ReadShift into the page. The page is written beside its name and put in
// place once complete. Throws std::runtime_error also for a page that cannot
// be written.
ShiftSummary WriteShiftReport(const std::vector<std::string>& logFiles, const std::string& page,
                              bool fromLastStart);

// The one-line account of a written report.
std::string ReportLine(const std::string& page, const ShiftSummary& summary);

// The report command; its exit code.
int Report(const Options& options);

}  // namespace tq3host::report
