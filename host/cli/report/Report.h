#pragma once
// `tq3host report LOG ... -o PAGE.html [--csv FILE]` and the report of
// `replay --report`.
#include <functional>
#include <string>
#include <vector>

#include "host/cli/Options.h"
#include "host/cli/report/ReportPage.h"
#include "host/cli/report/ShiftSummary.h"

namespace tq3host::report {

struct ReportRequest {
  std::vector<std::string> logFiles;  // in any order
  bool fromLastStart = false;         // only the rows from the module's last start on
  std::string page;                   // the HTML page; "" for none
  std::string csv;                    // the rows as CSV; "" for none
  bool csvBom = true;                 // the CSV begins with a UTF-8 byte-order mark
  PageOptions pageOptions;
};

// The request of the command line's --report/-o, --csv, --marks and
// --video-url.
ReportRequest RequestOf(const Options& options, std::vector<std::string> logFiles, bool fromLastStart);

// Reads the log files, taken oldest first whatever order they are given in,
// and hands on the report's rows in order, each with its worth and marks.
// Only reads the files. Throws std::runtime_error for a file that cannot be
// read.
ShiftSummary ReadShift(const std::vector<std::string>& logFiles, bool fromLastStart,
                       const std::vector<std::string>& secondLook,
                       const std::function<void(const ShiftRow&)>& row);

// ReadShift into the page and the CSV file. Each is written beside its name
// and put in place once complete. Throws std::runtime_error also for a file
// that cannot be written.
ShiftSummary WriteShiftReport(const ReportRequest& request);

// The account of a written report: one line, then a line for each notice
// about its log files.
std::string ReportLine(const std::string& page, const ShiftSummary& summary);

// The report command; its exit code.
int Report(const Options& options);

}  // namespace tq3host::report
