#pragma once
// A critical section: a recursive lock, as the platform's critical sections
// are, so a thread that already holds it may take it again.
#include <memory>
#include <mutex>

namespace platform {

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void lock();
  void unlock();
  bool try_lock();

 private:
  struct Impl;
  const std::unique_ptr<Impl> impl_;
};

using Lock = std::lock_guard<CriticalSection>;

}  // namespace platform
