/*
 * Waits on the std::mutex inside a Mutex, which the caller must have locked before Wait and holds
 * again when it returns.
 */
#include "platform/condition_variable.h"

#include <condition_variable>
#include <mutex>

#include "platform/posix/mutex_impl.h"

namespace platform {

struct ConditionVariable::Impl {
  std::condition_variable cv;
};

ConditionVariable::ConditionVariable() : impl_(std::make_unique<Impl>()) {}
ConditionVariable::~ConditionVariable() = default;
void ConditionVariable::NotifyOne() { impl_->cv.notify_one(); }
void ConditionVariable::NotifyAll() { impl_->cv.notify_all(); }

// A notification, a timeout and a spurious wake all return alike, so the caller has to recheck its
// condition.
void ConditionVariable::Wait(Mutex& mutex, uint32_t timeoutMs) {
  // The caller holds the lock and keeps it: the wait borrows it.
  std::unique_lock lock(mutex.impl_->mutex, std::adopt_lock);
  if (timeoutMs == kInfinite)
    impl_->cv.wait(lock);
  else
    impl_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs));
  // Without this the destructor of lock would unlock the caller's mutex.
  lock.release();
}

}  // namespace platform
