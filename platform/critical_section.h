#pragma once
// Locks. CriticalSection is recursive, as the platform's critical sections
// are, for the locks a thread may take again while it holds them; Mutex is a
// plain one, for every lock that is never taken twice. Both carry the
// thread-safety annotations, and so do their scoped holders.
#include <memory>

#include "platform/thread_annotations.h"

namespace platform {

class CAPABILITY("mutex") CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void lock() ACQUIRE();
  void unlock() RELEASE();
  bool try_lock() TRY_ACQUIRE(true);

 private:
  struct Impl;
  const std::unique_ptr<Impl> impl_;
};

// A plain lock on the system's own primitives (platform/win32/mutex_impl.h:
// a lock word and an event made at the first contended wait, closed with the
// lock), so that the module needs no thread library of the compiler's.
class CAPABILITY("mutex") Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE();
  void unlock() RELEASE();

 private:
  friend class ConditionVariable;
  struct Impl;
  const std::unique_ptr<Impl> impl_;
};

// Holds a lock for its scope.
template <class Lockable>
class SCOPED_CAPABILITY ScopedLock {
 public:
  explicit ScopedLock(Lockable& lockable) ACQUIRE(lockable) : lockable_(lockable) { lockable_.lock(); }
  ~ScopedLock() RELEASE() { lockable_.unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lockable& lockable_;
};

using Lock = ScopedLock<CriticalSection>;
using MutexLock = ScopedLock<Mutex>;

}  // namespace platform
