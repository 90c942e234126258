#include "host/cli/report/LogLines.h"

#include <algorithm>

namespace tq3host::report {

namespace {

constexpr size_t kReadSize = 1 << 16;

}  // namespace

void LineReader::PushBack(std::vector<LogLine> lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) again_.push_front(std::move(*it));
}

bool LineReader::Fill() {
  if (ended_) return false;
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const size_t old = buffer_.size();
  buffer_.resize(old + kReadSize);
  const size_t got = in_.Read(buffer_.data() + old, kReadSize);
  buffer_.resize(old + got);
  bytesRead_ += got;
  if (got == 0) ended_ = true;
  return got > 0;
}

bool LineReader::Next(LogLine& line) {
  if (!again_.empty()) {
    line = std::move(again_.front());
    again_.pop_front();
    return true;
  }
  size_t searched = at_;
  for (;;) {
    const size_t lf = buffer_.find('\n', searched);
    const bool found = lf != std::string::npos;
    const size_t available = (found ? lf : buffer_.size()) - at_;
    if (found || available >= kMaxLinePart || (ended_ && available > 0) || (ended_ && inLongLine_)) {
      const size_t length = std::min(available, kMaxLinePart);
      const bool ends = found && length == available;
      line.text.assign(buffer_, at_, length);
      line.crlf = false;
      if (ends && !line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.crlf = true;
      }
      line.lineStart = !inLongLine_;
      line.lineEnd = ends || (ended_ && length == available);
      if (line.lineStart) ++number_;
      line.number = number_;
      inLongLine_ = !line.lineEnd;
      at_ += length + (ends ? 1 : 0);
      return true;
    }
    if (ended_) return false;
    searched = buffer_.size();
    const size_t keep = at_;
    Fill();
    searched -= keep;  // Fill moved the unread bytes to the front
  }
}

}  // namespace tq3host::report
