#include "platform/thread.h"

#include <process.h>
#include <windows.h>

#include <memory>
#include <new>

#include "platform/floating_point.h"

namespace platform {

ThreadId CurrentThreadId() { return GetCurrentThreadId(); }

unsigned ProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

// The thread's handle, closed when the thread is joined, detached or
// destroyed: nothing of it outlives its owner.
struct Thread::State {
  ~State() {
    if (handle != nullptr) CloseHandle(handle);
  }
  void Close() {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
  }
  HANDLE handle = nullptr;
  DWORD id = 0;
};

namespace {

unsigned __stdcall RunBody(void* context) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(context));
  // A new thread starts with the system's floating-point state, not the
  // host's; the module's threads run with every exception masked.
  MaskFloatingPointExceptions();
  (*body)();
  return 0;
}

}  // namespace

Thread::Thread(std::function<void()> body) : state_(std::make_shared<State>()) {
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  unsigned id = 0;
  // _beginthreadex, not CreateThread: the C runtime's per-thread data is made
  // and freed with the thread.
  const uintptr_t handle = _beginthreadex(nullptr, 0, RunBody, owned.get(), 0, &id);
  if (handle == 0) throw std::bad_alloc();
  owned.release();
  state_->handle = reinterpret_cast<HANDLE>(handle);
  state_->id = id;
}

Thread::~Thread() {
  if (!IsCurrent()) Join();
}

bool Thread::WaitFor(uint32_t timeoutMs) {
  if (state_->handle == nullptr) return true;
  return WaitForSingleObject(state_->handle, timeoutMs) == WAIT_OBJECT_0;
}

void Thread::Join() {
  if (state_->handle == nullptr || IsCurrent()) return;
  WaitForSingleObject(state_->handle, INFINITE);
  state_->Close();
}

void Thread::Detach() { state_->Close(); }

bool Thread::IsCurrent() const { return state_->id == GetCurrentThreadId(); }

}  // namespace platform
