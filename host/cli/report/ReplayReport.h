#pragma once
// The shift report of a replay (`replay --report PAGE.html`, `--csv FILE`):
// the module logs into the file the options name, or into a temporary one,
// and the report shows what the log holds from this replay's start of the
// module on.
#include <filesystem>
#include <string>

#include "host/cli/Options.h"

namespace tq3host::report {

class ReplayReport {
 public:
  explicit ReplayReport(const Options& given);
  // Removes the temporary log.
  ~ReplayReport();
  ReplayReport(const ReplayReport&) = delete;
  ReplayReport& operator=(const ReplayReport&) = delete;

  // The options to replay with: a log file always when a report is asked for.
  const Options& ReplayOptions() const { return options_; }
  // Writes the page once the module has let go of its log and prints where;
  // nothing without --report or --csv. Throws as WriteShiftReport.
  void Write() const;

 private:
  Options options_;
  std::filesystem::path temporary_;  // the folder of a temporary log
};

}  // namespace tq3host::report
