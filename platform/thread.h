#pragma once
// A thread that runs its body from construction on, the system's own (on
// Windows no thread library of the compiler's is involved). The owner waits
// for it with WaitFor (bounded) or Join; a thread the owner gave up on is
// detached and must only touch state it co-owns.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The calling thread's identity, unique among running threads.
using ThreadId = uint64_t;
ThreadId CurrentThreadId();
// The processors this process may run on; at least 1.
unsigned ProcessorCount();

class Thread {
 public:
  explicit Thread(std::function<void()> body);
  ~Thread();  // joins unless detached or already joined
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // True when the body has returned within timeoutMs.
  bool WaitFor(uint32_t timeoutMs);
  void Join();
  void Detach();
  // True when called on this thread itself.
  bool IsCurrent() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
