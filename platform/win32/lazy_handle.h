#pragma once
// A handle made at its first use, by whichever thread needs it first, and
// closed with its owner: a lock or condition variable that is never waited
// on holds none.
#include <windows.h>

#include <atomic>

namespace platform {

class LazyHandle {
 public:
  LazyHandle() = default;
  ~LazyHandle() {
    if (const HANDLE made = handle_.load()) CloseHandle(made);
  }
  LazyHandle(const LazyHandle&) = delete;
  LazyHandle& operator=(const LazyHandle&) = delete;

  // The handle, made by `make` when there is none yet; null only when
  // `make` gives none. Of two threads that make one at once, one keeps its
  // own and the other closes its own.
  template <class Make>
  HANDLE Get(Make make) {
    if (const HANDLE existing = handle_.load()) return existing;
    const HANDLE made = make();
    HANDLE expected = nullptr;
    if (made == nullptr || handle_.compare_exchange_strong(expected, made)) return made;
    CloseHandle(made);
    return expected;
  }

 private:
  std::atomic<HANDLE> handle_{nullptr};
};

}  // namespace platform
