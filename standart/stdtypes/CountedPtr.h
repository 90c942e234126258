#pragma once
// One counted reference to an interface or object: a reference is added when
// the pointer takes it and released when the pointer lets it go. Counting
// says how the count is reached (static AddRef, Release and, for Query,
// QueryInterface over T*): an object of this module through its own methods
// (ComPtr), a host interface through its slot table (HostPtr). Only the
// first may be called through the pointer (kCallsMembers).
#include "standart/stdtypes/Unknown.h"

template <class T, class Counting>
class CountedPtr {
 public:
  CountedPtr() = default;
  CountedPtr(T* p) : p_(p) {  // NOLINT: implicit, like an interface variable
    if (p_) Counting::AddRef(p_);
  }
  CountedPtr(const CountedPtr& o) : CountedPtr(o.p_) {}
  CountedPtr(CountedPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~CountedPtr() { reset(); }
  CountedPtr& operator=(CountedPtr o) noexcept {
    T* old = p_;
    p_ = o.p_;
    o.p_ = old;
    return *this;
  }
  // Takes over a reference the caller already holds.
  static CountedPtr Adopt(T* p) {
    CountedPtr r;
    r.p_ = p;
    return r;
  }
  void reset() {
    if (p_) {
      T* old = p_;
      p_ = nullptr;
      Counting::Release(old);
    }
  }
  // Forgets the reference without releasing it, for an owner that may be gone.
  void Leave() { p_ = nullptr; }
  T* get() const { return p_; }
  T* operator->() const requires Counting::kCallsMembers { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // The object's interface iid, or empty.
  template <class U>
  CountedPtr<U, Counting> Query(const TGUID& iid) const {
    void* out = nullptr;
    if (p_ == nullptr || Counting::QueryInterface(p_, iid, &out) != kS_OK) return {};
    return CountedPtr<U, Counting>::Adopt(static_cast<U*>(out));
  }

 private:
  T* p_ = nullptr;
};
