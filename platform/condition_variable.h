#pragma once
// A condition variable over platform::Mutex, on the system's own primitives
// (on Windows a count of waiters and a semaphore, closed with the variable).
// Waits may wake without a notification; WaitUntil loops on its condition.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/critical_section.h"
#include "platform/wait.h"

namespace platform {

class ConditionVariable {
 public:
  ConditionVariable();
  ~ConditionVariable();
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  void NotifyOne();
  void NotifyAll();
  // Releases `mutex` while it waits, at most timeoutMs (kInfinite: without a
  // limit), and holds it again on return.
  void Wait(Mutex& mutex, uint32_t timeoutMs) REQUIRES(mutex);

  // Waits until `done` holds or `bound` has passed; what `done` says last.
  // `done` runs with the lock held; the analysis cannot see that `mutex` is
  // the lock it names, so it is checked at the caller (REQUIRES) instead.
  template <class Done>
  bool WaitUntil(Mutex& mutex, std::chrono::milliseconds bound, Done done)
      REQUIRES(mutex) NO_THREAD_SAFETY_ANALYSIS {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return done();
      Wait(mutex, static_cast<uint32_t>(std::min<int64_t>(left.count(), kLongestWaitMs)));
    }
    return true;
  }
  // Waits without a limit until `done` holds.
  template <class Done>
  void WaitUntil(Mutex& mutex, Done done) REQUIRES(mutex) NO_THREAD_SAFETY_ANALYSIS {
    while (!done()) Wait(mutex, kInfinite);
  }

 private:
  // Below kInfinite.
  static constexpr int64_t kLongestWaitMs = 0x7FFFFFFF;
  struct Impl;
  const std::unique_ptr<Impl> impl_;
};

}  // namespace platform
