// Threads, events and critical sections as the sender and the log writer use
// them.
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/condition_variable.h"
#include "platform/critical_section.h"
#include "platform/event.h"

namespace {

TEST(Thread, IsWaitedForWithABoundAndKnowsItself) {
  platform::ManualResetEvent go;
  std::atomic<bool> current{false};
  platform::Thread thread([&] {
    go.Wait(platform::kInfinite);
    current = true;
  });
  // Nothing has set go yet, so the thread is still blocked and this 20 ms wait has to run out.
  EXPECT_FALSE(thread.WaitFor(20));
  EXPECT_FALSE(thread.IsCurrent());
  go.Set();
  EXPECT_TRUE(thread.WaitFor(60000));
  thread.Join();
  EXPECT_TRUE(current);
}

TEST(Thread, ADetachedThreadFinishesOnItsOwn) {
  // Declared outside the inner block because the lambda still uses it by reference after the
  // Thread object is gone.
  platform::ManualResetEvent done;
  {
    platform::Thread thread([&] { done.Set(); });
    thread.Detach();
  }
  EXPECT_TRUE(done.Wait(60000));
}

TEST(Event, AnAutoResetEventWakesOneWaiterAndClearsItself) {
  platform::AutoResetEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  // This wait consumes the signal, so the next one times out.
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(10));

  std::atomic<int> woken{0};
  std::vector<std::unique_ptr<platform::Thread>> waiters;
  for (int i = 0; i < 2; ++i)
    waiters.push_back(std::make_unique<platform::Thread>([&] {
      event.Wait(platform::kInfinite);
      ++woken;
    }));
  // One Set wakes one of the two; the other goes on waiting for the next.
  event.Set();
  // Polls for up to 6000 * 10 ms, one minute, and stops at the first wake-up.
  for (int i = 0; i < 6000 && woken == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Gives a second waiter, if the same Set had woken it too, time to show in the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(woken, 1);
  // Without this second Set the remaining waiter would stay in its infinite wait and Join would
  // hang.
  event.Set();
  for (auto& w : waiters) w->Join();
  EXPECT_EQ(woken, 2);
}

TEST(Event, AManualResetEventStaysSetUntilReset) {
  platform::ManualResetEvent event(/*initiallySet=*/true);
  EXPECT_TRUE(event.Wait(0));
  // Repeated because the first wait must not have cleared the event.
  EXPECT_TRUE(event.Wait(0));
  event.Reset();
  EXPECT_FALSE(event.Wait(10));
}

TEST(CriticalSection, IsTakenAgainByItsOwnerAndNotByOthers) {
  platform::CriticalSection cs;
  platform::Lock outer(cs);
  { platform::Lock inner(cs); }
  // Starts as true, so false at the end proves that the other thread ran and was refused.
  bool othersGotIt = true;
  platform::Thread other([&] {
    othersGotIt = cs.try_lock();
    if (othersGotIt) cs.unlock();
  });
  other.Join();
  EXPECT_FALSE(othersGotIt);
}

// Threads that all want the plain lock at once each get it alone: no
// increment is lost, and a waiter on its condition is woken by every change.
TEST(Mutex, ExcludesAndWakesUnderContention) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  platform::Mutex mutex;
  platform::ConditionVariable changed;
  int64_t counter = 0;
  int done = 0;
  std::vector<std::unique_ptr<platform::Thread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<platform::Thread>([&] {
      for (int i = 0; i < kRounds; ++i) {
        platform::MutexLock lock(mutex);
        ++counter;
      }
      platform::MutexLock lock(mutex);
      ++done;
      changed.NotifyOne();
    }));
  }
  {
    platform::MutexLock lock(mutex);
    EXPECT_TRUE(changed.WaitUntil(mutex, std::chrono::milliseconds(60000), [&] { return done == kThreads; }));
    EXPECT_EQ(counter, int64_t{kThreads} * kRounds);
  }
  for (auto& t : threads) t->Join();
}

// The plain lock and its condition variable, as the detached work and the
// sender's waits use them: a bound that passes gives false, a condition made
// true on another thread ends the wait, and the thread ids tell threads apart.
TEST(ConditionVariable, AWaitEndsWithItsConditionOrItsBound) {
  platform::Mutex mutex;
  platform::ConditionVariable changed;
  bool ready = false;
  platform::ThreadId other = 0;
  {
    platform::MutexLock lock(mutex);
    EXPECT_FALSE(changed.WaitUntil(mutex, std::chrono::milliseconds(20), [&] { return ready; }));
  }
  platform::Thread thread([&] {
    platform::MutexLock lock(mutex);
    other = platform::CurrentThreadId();
    ready = true;
    changed.NotifyAll();
  });
  {
    platform::MutexLock lock(mutex);
    EXPECT_TRUE(changed.WaitUntil(mutex, std::chrono::milliseconds(60000), [&] { return ready; }));
  }
  thread.Join();
  EXPECT_NE(other, platform::CurrentThreadId());
}

}  // namespace
