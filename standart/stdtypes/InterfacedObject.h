#pragma once
// The reference-counting base: the count starts at 0, every reference handed
// out adds one, and the object deletes itself when the last one is released.
// This is the one place that frees objects with delete.
#include <atomic>
#include <cstdint>

#include "standart/stdtypes/CountedPtr.h"

class TInterfacedObject {
 public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;

  uint32_t AddRefObject() { return ++refCount_; }
  uint32_t ReleaseObject() {
    const uint32_t left = --refCount_;
    if (left == 0) delete this;
    return left;
  }
  uint32_t RefCount() const { return refCount_; }
  // Adds a reference unless the count is already 0 (the object is being
  // destroyed, or was never referenced): a registry that finds an object
  // whose last reference has just gone must not revive it.
  bool TryAddRefObject() {
    uint32_t count = refCount_.load();
    while (count != 0) {
      if (refCount_.compare_exchange_weak(count, count + 1)) return true;
    }
    return false;
  }

  // Creates an object owned by reference counting alone.
  template <class T, class... Args>
  static T* Make(Args&&... args) {
    return new T(static_cast<Args&&>(args)...);
  }

 protected:
  virtual ~TInterfacedObject() = default;

 private:
  std::atomic<uint32_t> refCount_{0};
};

// Counting through the object's own AddRef and Release.
struct MemberCounting {
  static constexpr bool kCallsMembers = true;
  template <class T>
  static void AddRef(T* p) {
    p->AddRef();
  }
  template <class T>
  static void Release(T* p) {
    p->Release();
  }
};

// Holds one counted reference to an interface or object of this module.
template <class T>
using ComPtr = CountedPtr<T, MemberCounting>;
