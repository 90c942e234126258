#include "platform/thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/floating_point.h"

namespace platform {

struct Thread::State {
  std::mutex mutex;
  std::condition_variable cv;
  bool finished = false;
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
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->cv.notify_all();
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
  std::unique_lock lock(state_->mutex);
  return state_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return state_->finished; });
}

void Thread::Join() {
  if (state_->thread.joinable() && !IsCurrent()) state_->thread.join();
}

void Thread::Detach() {
  if (state_->thread.joinable()) state_->thread.detach();
}

bool Thread::IsCurrent() const { return state_->thread.get_id() == std::this_thread::get_id(); }

}  // namespace platform
