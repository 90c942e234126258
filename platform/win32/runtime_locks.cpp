// The C++ runtime's own locks, once-flags and thread keys (the thread layer
// that libstdc++ of the win32 thread model calls, __gthr_win32_*), on
// Windows' slim reader/writer locks. The runtime's versions give each of its
// locks a semaphore that nothing ever closes: its static locks (locales,
// static initialisation, exception globals) are made anew at every load of
// the module and would stay in the host's process after every unload. A slim
// lock is a pointer-sized word and holds no handle.
//
// Two locks of the runtime's are out of reach of that layer: the exception
// unwinder's list of code ranges and the thread-local storage emulation make
// their semaphores with CreateSemaphoreW themselves. The module answers that
// import in their place (RuntimeSemaphore) and closes what it made when it
// is unloaded (CloseRuntimeSemaphores, from DllMain).
//
// Linked into the module itself, not through the platform library, so that
// these definitions, not the runtime's and the system's, are the ones the
// runtime's code finds. Only for the win32 thread model, whose lock types
// these are.
#include <windows.h>

#include "platform/win32/module_handle.h"

// What the C runtime offers for the destructors of thread keys.
extern "C" int __mingwthr_key_dtor(DWORD key, void (*dtor)(void*));

namespace {

// The runtime's types (__gthread_key_t, __gthread_once_t, __gthread_mutex_t,
// __gthread_recursive_mutex_t), as GCC 12's gthr-win32.h lays them out; its
// header cannot be included beside windows.h.
using RuntimeKey = unsigned long;
struct RuntimeOnce {
  int done;
  long started;
};
struct RuntimeMutex {
  long counter;
  void* sema;
};
struct RuntimeRecursiveMutex {
  long counter;
  long depth;
  unsigned long owner;
  void* sema;
};
static_assert(sizeof(void*) >= sizeof(SRWLOCK));

// The runtime's lock keeps a counter and a handle; the handle's word holds
// the slim lock instead.
PSRWLOCK SlimLock(void** word) { return reinterpret_cast<PSRWLOCK>(word); }

// The semaphores made through RuntimeSemaphore. The runtime makes two per
// load; one that finds no free place is left as the runtime would leave it.
constinit HANDLE gRuntimeSemaphores[8] = {};

HANDLE WINAPI RuntimeSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name) {
  // The Ex form: CreateSemaphoreW itself is this function.
  const HANDLE semaphore = CreateSemaphoreExW(attributes, initial, maximum, name, 0, SEMAPHORE_ALL_ACCESS);
  if (semaphore == nullptr) return semaphore;
  for (HANDLE& place : gRuntimeSemaphores) {
    if (InterlockedCompareExchangePointer(&place, semaphore, nullptr) == nullptr) break;
  }
  return semaphore;
}

}  // namespace

// The import table's entry that the runtime's objects call CreateSemaphoreW
// through.
extern "C" decltype(&RuntimeSemaphore) gCreateSemaphoreW asm("__imp__CreateSemaphoreW@16");
decltype(&RuntimeSemaphore) gCreateSemaphoreW = &RuntimeSemaphore;

namespace {

// At unload only: no other thread is inside the module, so no lock of the
// runtime's waits on its semaphore, and an uncontended lock never touches it.
void CloseRuntimeSemaphores() {
  for (HANDLE& place : gRuntimeSemaphores) {
    if (const HANDLE semaphore = InterlockedExchangePointer(&place, nullptr)) CloseHandle(semaphore);
  }
}

[[maybe_unused]] const bool gRegistered = (platform::win32::SetRuntimeUnload(CloseRuntimeSemaphores), true);

}  // namespace

extern "C" {

int __gthr_win32_once(RuntimeOnce* once, void (*func)()) {
  if (once == nullptr || func == nullptr) return ERROR_INVALID_PARAMETER;
  if (!once->done) {
    if (InterlockedIncrement(&once->started) == 0) {
      func();
      once->done = TRUE;
    } else {
      while (!once->done) Sleep(0);
    }
  }
  return 0;
}

int __gthr_win32_key_create(RuntimeKey* key, void (*dtor)(void*)) {
  const DWORD index = TlsAlloc();
  if (index == TLS_OUT_OF_INDEXES) return static_cast<int>(GetLastError());
  *key = index;
  // The C runtime runs the destructors of a thread's keys as the thread ends.
  return __mingwthr_key_dtor(index, dtor);
}

int __gthr_win32_key_delete(RuntimeKey key) {
  return TlsFree(key) != 0 ? 0 : static_cast<int>(GetLastError());
}

void* __gthr_win32_getspecific(RuntimeKey key) {
  const DWORD lastError = GetLastError();
  void* value = TlsGetValue(key);
  SetLastError(lastError);
  return value;
}

int __gthr_win32_setspecific(RuntimeKey key, const void* value) {
  return TlsSetValue(key, const_cast<void*>(value)) != 0 ? 0 : static_cast<int>(GetLastError());
}

void __gthr_win32_mutex_init_function(RuntimeMutex* mutex) {
  mutex->counter = -1;
  mutex->sema = nullptr;
}

void __gthr_win32_mutex_destroy(RuntimeMutex*) {}

int __gthr_win32_mutex_lock(RuntimeMutex* mutex) {
  AcquireSRWLockExclusive(SlimLock(&mutex->sema));
  return 0;
}

int __gthr_win32_mutex_trylock(RuntimeMutex* mutex) {
  return TryAcquireSRWLockExclusive(SlimLock(&mutex->sema)) ? 0 : 1;
}

int __gthr_win32_mutex_unlock(RuntimeMutex* mutex) {
  ReleaseSRWLockExclusive(SlimLock(&mutex->sema));
  return 0;
}

void __gthr_win32_recursive_mutex_init_function(RuntimeRecursiveMutex* mutex) {
  mutex->counter = -1;
  mutex->depth = 0;
  mutex->owner = 0;
  mutex->sema = nullptr;
}

void __gthr_win32_recursive_mutex_destroy(RuntimeRecursiveMutex*) {}

// `owner` is only ever equal to the calling thread's id when that thread
// holds the lock, so reading it without the lock is safe.
int __gthr_win32_recursive_mutex_lock(RuntimeRecursiveMutex* mutex) {
  const DWORD self = GetCurrentThreadId();
  if (InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&mutex->owner), 0, 0) ==
      static_cast<LONG>(self)) {
    ++mutex->depth;
    return 0;
  }
  AcquireSRWLockExclusive(SlimLock(&mutex->sema));
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&mutex->owner), static_cast<LONG>(self));
  mutex->depth = 1;
  return 0;
}

int __gthr_win32_recursive_mutex_trylock(RuntimeRecursiveMutex* mutex) {
  const DWORD self = GetCurrentThreadId();
  if (InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&mutex->owner), 0, 0) ==
      static_cast<LONG>(self)) {
    ++mutex->depth;
    return 0;
  }
  if (!TryAcquireSRWLockExclusive(SlimLock(&mutex->sema))) return 1;
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&mutex->owner), static_cast<LONG>(self));
  mutex->depth = 1;
  return 0;
}

int __gthr_win32_recursive_mutex_unlock(RuntimeRecursiveMutex* mutex) {
  if (--mutex->depth == 0) {
    InterlockedExchange(reinterpret_cast<volatile LONG*>(&mutex->owner), 0);
    ReleaseSRWLockExclusive(SlimLock(&mutex->sema));
  }
  return 0;
}

}  // extern "C"
