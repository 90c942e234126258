#include "standart/errors/CutThrottle.h"

namespace {
constexpr uint32_t kMaxErrorsBetweenCuts = 100;
constexpr int32_t kMaxMsBetweenCuts = 30000;
}  // namespace

bool CutThrottle::ShouldCut(uint32_t now) {
  ++count_;
  // A signed difference, so that the tick counter may wrap.
  const auto elapsed = static_cast<int32_t>(now - lastTick_);
  if (count_ > kMaxErrorsBetweenCuts || elapsed > kMaxMsBetweenCuts) {
    count_ = 0;
    lastTick_ = now;
    return true;
  }
  if (lastTick_ == 0) lastTick_ = now;
  return false;
}
