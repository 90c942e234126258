/*
 * Two locks: a Windows critical section, which its holder may enter again, and an atomic word with
 * an event for contended waits, which its holder may not.
 */
#include "platform/critical_section.h"

#include <windows.h>

#include "platform/win32/mutex_impl.h"

namespace platform {

struct CriticalSection::Impl {
  Impl() { InitializeCriticalSection(&section); }
  ~Impl() { DeleteCriticalSection(&section); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  CRITICAL_SECTION section;
};

CriticalSection::CriticalSection() : impl_(std::make_unique<Impl>()) {}
CriticalSection::~CriticalSection() = default;
void CriticalSection::lock() { EnterCriticalSection(&impl_->section); }
void CriticalSection::unlock() { LeaveCriticalSection(&impl_->section); }
bool CriticalSection::try_lock() { return TryEnterCriticalSection(&impl_->section) != 0; }

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() {
  // This may turn a 2 into 1, but the loop then writes 2 again before this thread sleeps or owns
  // the lock, so earlier sleepers still get their wake.
  if (impl_->state.exchange(1) == 0) return;
  // Marked as waited for, so that the holder's unlock sets the event.
  while (impl_->state.exchange(2) != 0) {
    if (const HANDLE wake = impl_->Wake())
      WaitForSingleObject(wake, INFINITE);
    else
      Sleep(1);
  }
}
void Mutex::unlock() {
  if (impl_->state.exchange(0) != 2) return;
  if (const HANDLE wake = impl_->Wake()) SetEvent(wake);
}

}  // namespace platform
