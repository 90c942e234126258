#pragma once
// Work that goes on calling the host on a thread of the module's own after
// the object it served is gone (a sender whose owner the host released from
// inside its query handler). The host may call DONEDLL at once and free its
// tables, so DONEDLL waits for such work to end; work that outlasts that
// wait makes no host call any more.
#include <chrono>
#include <cstdint>

#include "platform/thread.h"

namespace frame {

// How long DONEDLL waits for detached work.
inline constexpr std::chrono::seconds kDetachedWorkBound{10};

// Made and destroyed on the thread that does the work, at most one at a
// time on a thread. It pins the module for good: the thread still runs the module's
// code after its work ends.
class DetachedHostWork {
 public:
  DetachedHostWork();
  ~DetachedHostWork();
  DetachedHostWork(const DetachedHostWork&) = delete;
  DetachedHostWork& operator=(const DetachedHostWork&) = delete;

 private:
  friend bool HostCallsAllowed();
  friend bool WaitForDetachedHostWork(std::chrono::milliseconds bound);

  // Guarded by the lock of the list of running work.
  const platform::ThreadId thread_;
  uint64_t era_ = 0;                  // the cut-offs before it began
  DetachedHostWork* next_ = nullptr;  // in the list of running work
};

// False on a thread whose detached work DONEDLL gave up on: the host may be
// gone, so that thread leaves what it holds of the host (references, host
// strings) rather than call it. True everywhere else.
bool HostCallsAllowed();

// For DONEDLL: waits at most `bound` until all detached work of other
// threads has ended, then cuts off what is left, the calling thread's own
// work included (DONEDLL from inside a query handler cannot wait for the
// thread it runs on). Work cut off earlier but not yet ended is waited for
// again. True when nothing of other threads was left.
bool WaitForDetachedHostWork(std::chrono::milliseconds bound);

}  // namespace frame
