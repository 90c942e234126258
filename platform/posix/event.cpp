#include "platform/event.h"

#include "platform/condition_variable.h"

namespace platform {

struct Event::Impl {
  Impl(bool manualReset, bool initiallySet) : manual(manualReset), set(initiallySet) {}
  Mutex mutex;
  ConditionVariable cv;
  const bool manual;
  bool set GUARDED_BY(mutex);
};

Event::Event(bool manualReset, bool initiallySet)
    : impl_(std::make_unique<Impl>(manualReset, initiallySet)) {}
Event::~Event() = default;

// Notified under the lock: a waiter that returns and destroys the event
// cannot do so while Set still touches it.
void Event::Set() {
  Impl& impl = *impl_;
  MutexLock lock(impl.mutex);
  impl.set = true;
  if (impl.manual)
    impl.cv.NotifyAll();
  else
    impl.cv.NotifyOne();
}

void Event::Reset() {
  Impl& impl = *impl_;
  MutexLock lock(impl.mutex);
  impl.set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  Impl& impl = *impl_;
  MutexLock lock(impl.mutex);
  const auto isSet = [&]() REQUIRES(impl.mutex) { return impl.set; };
  if (timeoutMs == kInfinite)
    impl.cv.WaitUntil(impl.mutex, isSet);
  else if (!impl.cv.WaitUntil(impl.mutex, std::chrono::milliseconds(timeoutMs), isSet))
    return false;
  if (!impl.manual) impl.set = false;
  return true;
}

}  // namespace platform
