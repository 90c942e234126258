#pragma once
// What Mutex holds here, for the condition variable that waits on it.
#include <windows.h>

#include <atomic>

#include "platform/critical_section.h"
#include "platform/win32/lazy_handle.h"

namespace platform {

// A lock word and an auto-reset event that a thread waits on when the lock
// is taken, made at the first such wait and closed with the lock. (Windows'
// slim locks need no handle, but Wine makes every contended wait on one a
// round trip to its server, which cut the log's lines per second from 16
// threads to a seventh.)
struct Mutex::Impl {
  // Null only when the system has no event to give.
  HANDLE Wake() {
    return wake.Get([] { return CreateEventW(nullptr, FALSE, FALSE, nullptr); });
  }

  // 0 free, 1 taken, 2 taken and perhaps waited for.
  std::atomic<LONG> state{0};
  LazyHandle wake;
};

}  // namespace platform
