#pragma once
// A progress line for a long read, shown on standard error only when that is
// a terminal and the read takes more than a moment.
#include <chrono>
#include <cstdint>
#include <string>

namespace tq3host::report {

class Progress {
 public:
  explicit Progress(uint64_t totalBytes);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(uint64_t bytesRead, uint64_t rows);

 private:
  using Clock = std::chrono::steady_clock;
  bool terminal_;
  uint64_t total_;
  Clock::time_point start_;
  Clock::time_point shown_;
  bool anyShown_ = false;
};

}  // namespace tq3host::report
