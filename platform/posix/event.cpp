#include "platform/event.h"

#include <chrono>

namespace platform {

void Event::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  if (manual_)
    cv_.notify_all();
  else
    cv_.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  auto isSet = [this] { return set_; };
  if (timeoutMs == kInfinite)
    cv_.wait(lock, isSet);
  else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
    return false;
  if (!manual_) set_ = false;
  return true;
}

}  // namespace platform
