#pragma once
// A critical section: a recursive lock, as the platform's critical sections
// are, so a thread that already holds it may take it again.
#include <mutex>

namespace platform {

class CriticalSection {
 public:
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

using Lock = std::lock_guard<CriticalSection>;

}  // namespace platform
