#pragma once
// A log part read as lines, a buffer at a time, so that the memory used does
// not grow with the size of the log. A line longer than kMaxLinePart comes
// in several parts.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/cli/report/LogParts.h"

namespace tq3host::report {

struct LogLine {
  std::string text;       // without its line break
  uint64_t number = 0;    // in its part, from 1
  bool lineStart = true;  // false for the second and later parts of a long line
  bool lineEnd = true;    // false for all but the last part of a long line
  bool crlf = false;      // the line ended with CR LF rather than LF alone
};

class LineReader {
 public:
  static constexpr size_t kMaxLinePart = 1 << 20;

  explicit LineReader(ByteStream& in) : in_(in) {}

  // The next line, or false at the end of the part.
  bool Next(LogLine& line);
  // Lines that come again, in this order, before any other.
  void PushBack(std::vector<LogLine> lines);
  // Bytes taken from the stream so far.
  uint64_t BytesRead() const { return bytesRead_; }

 private:
  bool Fill();

  ByteStream& in_;
  std::string buffer_;
  size_t at_ = 0;
  bool ended_ = false;
  bool inLongLine_ = false;
  uint64_t number_ = 0;
  uint64_t bytesRead_ = 0;
  std::deque<LogLine> again_;
};

}  // namespace tq3host::report
