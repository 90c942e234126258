#include "platform/condition_variable.h"

#include <windows.h>

#include <atomic>
#include <climits>

#include "platform/win32/lazy_handle.h"

namespace platform {

// The waiters that a notification is owed to, and a semaphore that they wait
// on, made at the first wait and closed with the variable. A waiter whose
// wait ends by its bound stays counted: the next notification gives one wake
// more than needed, which the waits' own conditions absorb.
struct ConditionVariable::Impl {
  // Null only when the system has no semaphore to give.
  HANDLE Semaphore() {
    // The Ex form: the module answers CreateSemaphoreW itself for the C++
    // runtime's semaphores, which it closes at unload; this one is closed
    // with the variable.
    return semaphore.Get(
        [] { return CreateSemaphoreExW(nullptr, 0, LONG_MAX, nullptr, 0, SEMAPHORE_ALL_ACCESS); });
  }
  void Release(LONG count) {
    if (count > 0) ReleaseSemaphore(Semaphore(), count, nullptr);
  }

  std::atomic<LONG> waiters{0};
  LazyHandle semaphore;
};

ConditionVariable::ConditionVariable() : impl_(std::make_unique<Impl>()) {}
ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::NotifyOne() {
  LONG waiting = impl_->waiters.load();
  while (waiting > 0 && !impl_->waiters.compare_exchange_weak(waiting, waiting - 1)) {
  }
  if (waiting > 0) impl_->Release(1);
}

void ConditionVariable::NotifyAll() { impl_->Release(impl_->waiters.exchange(0)); }

void ConditionVariable::Wait(Mutex& mutex, uint32_t timeoutMs) {
  static_assert(kInfinite == INFINITE);
  const HANDLE semaphore = impl_->Semaphore();
  // Counted before the lock is let go: a notification made under the lock
  // after this point finds this waiter.
  ++impl_->waiters;
  mutex.unlock();
  if (semaphore != nullptr)
    WaitForSingleObject(semaphore, timeoutMs);
  else
    Sleep(1);
  mutex.lock();
}

}  // namespace platform
