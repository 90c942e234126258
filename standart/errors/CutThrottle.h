#pragma once
// Decides when the error library may shorten its error file: at the first
// processed error (unless the system has run for less than 30 seconds), then
// after more than 100 further errors or more than 30 seconds. Not locked: the
// binding keeps it under its own lock.
#include <cstdint>

class CutThrottle {
 public:
  // Counts one processed error at tick `now` (milliseconds, wrapping at 32
  // bits); true when the file is to be trimmed now.
  bool ShouldCut(uint32_t now);

 private:
  uint32_t count_ = 0;
  uint32_t lastTick_ = 0;
};
