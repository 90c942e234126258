/*
 * Wraps standard mutexes: a thread that holds a CriticalSection may lock it again, while a Mutex
 * must not be locked twice by one thread.
 */
#include "platform/critical_section.h"

#include <mutex>

#include "platform/posix/mutex_impl.h"

namespace platform {

struct CriticalSection::Impl {
  // Each successful lock or try_lock needs its own unlock before another thread can enter.
  std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : impl_(std::make_unique<Impl>()) {}
CriticalSection::~CriticalSection() = default;
void CriticalSection::lock() { impl_->mutex.lock(); }
void CriticalSection::unlock() { impl_->mutex.unlock(); }
bool CriticalSection::try_lock() { return impl_->mutex.try_lock(); }

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() { impl_->mutex.lock(); }
void Mutex::unlock() { impl_->mutex.unlock(); }

}  // namespace platform
