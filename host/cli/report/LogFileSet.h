#pragma once
// The set of log files a report reads, and what the report says about it:
// each file and each text read once, oldest first, and notices in plain
// words about files given twice, texts held twice, rotated files missing in
// the middle and hours without a line between two files.
#include <cstddef>
#include <string>
#include <vector>

#include "host/cli/report/LogParts.h"

namespace tq3host::report {

struct LogFileSet {
  std::vector<LogPart> parts;  // oldest first, each text once
  std::vector<std::string> notices;
};

// Throws as ListLogParts and OpenLogPart.
LogFileSet ReadLogFileSet(const std::vector<std::string>& files);

// The log's first and last time in each part as the parts are read, and
// the gaps between parts where the log has no line for more than an hour of
// one day. The night between two days is no gap.
class PartGaps {
 public:
  // `logTime` as "yyyy-mm-dd hh:mm:ss.zzz".
  void Add(size_t part, const std::string& logTime);
  std::vector<std::string> Notices(const std::vector<LogPart>& parts) const;

 private:
  struct Span {
    size_t part;
    std::string first, last;
  };
  std::vector<Span> spans_;
};

}  // namespace tq3host::report
