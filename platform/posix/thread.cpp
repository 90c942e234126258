#include "platform/thread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/condition_variable.h"
#include "platform/floating_point.h"

namespace platform {

ThreadId CurrentThreadId() { return static_cast<ThreadId>(pthread_self()); }

unsigned ProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

struct Thread::State {
  Mutex mutex;
  ConditionVariable cv;
  bool finished GUARDED_BY(mutex) = false;
  std::thread thread;
};

Thread::Thread(std::function<void()> body) : state_(std::make_shared<State>()) {
  // The running body holds the state too, so a detached thread never
  // signals into freed memory.
  state_->thread = std::thread([state = state_, body = std::move(body)] {
    // A new thread starts with the system's floating-point state, not the
    // host's; the module's threads run with every exception masked.
    MaskFloatingPointExceptions();
    body();
    MutexLock lock(state->mutex);
    state->finished = true;
    state->cv.NotifyAll();
  });
}

Thread::~Thread() {
  if (state_->thread.joinable()) {
    if (IsCurrent())
      state_->thread.detach();
    else
      state_->thread.join();
  }
}

bool Thread::WaitFor(uint32_t timeoutMs) {
  State& state = *state_;
  MutexLock lock(state.mutex);
  return state.cv.WaitUntil(state.mutex, std::chrono::milliseconds(timeoutMs),
                            [&]() REQUIRES(state.mutex) { return state.finished; });
}

void Thread::Join() {
  if (state_->thread.joinable() && !IsCurrent()) state_->thread.join();
}

void Thread::Detach() {
  if (state_->thread.joinable()) state_->thread.detach();
}

bool Thread::IsCurrent() const { return state_->thread.get_id() == std::this_thread::get_id(); }

}  // namespace platform
