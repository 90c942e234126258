#include "frame/DetachedHostWork.h"

#include <atomic>

#include "platform/condition_variable.h"
#include "platform/module.h"

namespace frame {

namespace {

// Set once the list is gone: the module's statics are destroyed at process
// exit while a detached thread may still run. Trivially destructible, so it
// stays readable.
constinit std::atomic<bool> gWorksGone{false};

// Work is found by its thread, not through a thread-local variable: with one
// more of those, LeakSanitizer's scan at exit crashed now and then once the
// module had been unloaded.
struct Works {
  ~Works() { gWorksGone = true; }
  platform::Mutex mutex;
  platform::ConditionVariable ended;
  DetachedHostWork* first GUARDED_BY(mutex) = nullptr;  // linked through next_
  // How many times DONEDLL cut off work; work begun before the latest
  // cut-off is cut off.
  uint64_t cutOffs GUARDED_BY(mutex) = 0;
};

Works& TheWorks() {
  static Works works;
  return works;
}

}  // namespace

DetachedHostWork::DetachedHostWork() : thread_(platform::CurrentThreadId()) {
  platform::PinModule();
  Works& works = TheWorks();
  platform::MutexLock lock(works.mutex);
  era_ = works.cutOffs;
  next_ = works.first;
  works.first = this;
}

DetachedHostWork::~DetachedHostWork() {
  if (gWorksGone) return;
  Works& works = TheWorks();
  platform::MutexLock lock(works.mutex);
  for (DetachedHostWork** link = &works.first; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
  works.ended.NotifyAll();
}

bool HostCallsAllowed() {
  if (gWorksGone) return true;
  Works& works = TheWorks();
  platform::MutexLock lock(works.mutex);
  const platform::ThreadId self = platform::CurrentThreadId();
  for (const DetachedHostWork* work = works.first; work != nullptr; work = work->next_)
    if (work->thread_ == self) return work->era_ == works.cutOffs;
  return true;
}

bool WaitForDetachedHostWork(std::chrono::milliseconds bound) {
  // A host that lets the module go from its own exit handlers comes after
  // the list is gone: no work is left to wait for.
  if (gWorksGone) return true;
  Works& works = TheWorks();
  platform::MutexLock lock(works.mutex);
  const platform::ThreadId self = platform::CurrentThreadId();
  const auto othersEnded = [&]() REQUIRES(works.mutex) {
    for (const DetachedHostWork* work = works.first; work != nullptr; work = work->next_)
      if (work->thread_ != self) return false;
    return true;
  };
  const bool ended = works.ended.WaitUntil(works.mutex, bound, othersEnded);
  if (works.first != nullptr) ++works.cutOffs;
  return ended;
}

}  // namespace frame
