/*
 * Wraps an unnamed Win32 event whose handle lives as long as the object. A manual-reset event
 * stays set until Reset; an auto-reset one releases a single waiter and clears itself.
 */
#include "platform/event.h"

#include <windows.h>

#include <new>

namespace platform {

struct Event::Impl {
  Impl(bool manualReset, bool initiallySet)
      : handle(CreateEventW(nullptr, manualReset, initiallySet, nullptr)) {
    if (handle == nullptr) throw std::bad_alloc();
  }
  ~Impl() { CloseHandle(handle); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  const HANDLE handle;
};

Event::Event(bool manualReset, bool initiallySet)
    : impl_(std::make_unique<Impl>(manualReset, initiallySet)) {}
Event::~Event() = default;

void Event::Set() { SetEvent(impl_->handle); }
void Event::Reset() { ResetEvent(impl_->handle); }

bool Event::Wait(uint32_t timeoutMs) {
  static_assert(kInfinite == INFINITE);
  // False covers both a timeout and a failed wait.
  return WaitForSingleObject(impl_->handle, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace platform
