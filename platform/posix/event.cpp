#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

struct Event::Impl {
  Impl(bool manualReset, bool initiallySet) : manual(manualReset), set(initiallySet) {}
  std::mutex mutex;
  std::condition_variable cv;
  const bool manual;
  bool set;
};

Event::Event(bool manualReset, bool initiallySet)
    : impl_(std::make_unique<Impl>(manualReset, initiallySet)) {}
Event::~Event() = default;

// Notified under the lock: a waiter that returns and destroys the event
// cannot do so while Set still touches it.
void Event::Set() {
  std::lock_guard lock(impl_->mutex);
  impl_->set = true;
  if (impl_->manual)
    impl_->cv.notify_all();
  else
    impl_->cv.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(impl_->mutex);
  impl_->set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock lock(impl_->mutex);
  auto isSet = [this] { return impl_->set; };
  if (timeoutMs == kInfinite)
    impl_->cv.wait(lock, isSet);
  else if (!impl_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
    return false;
  if (!impl_->manual) impl_->set = false;
  return true;
}

}  // namespace platform
