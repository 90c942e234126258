#pragma once
// Events with timed waits, as the design uses them: an auto-reset event wakes
// one waiter and clears itself; a manual-reset event stays set until Reset.
#include <cstdint>
#include <memory>

#include "platform/wait.h"

namespace platform {

class Event {
 public:
  Event(bool manualReset, bool initiallySet);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // True when the event was (or became) set within timeoutMs; kInfinite waits
  // without a limit. An auto-reset event is cleared by the wait that sees it.
  bool Wait(uint32_t timeoutMs);

 private:
  struct Impl;
  const std::unique_ptr<Impl> impl_;
};

class AutoResetEvent : public Event {
 public:
  explicit AutoResetEvent(bool initiallySet = false) : Event(false, initiallySet) {}
};

class ManualResetEvent : public Event {
 public:
  explicit ManualResetEvent(bool initiallySet = false) : Event(true, initiallySet) {}
};

}  // namespace platform
