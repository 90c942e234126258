#pragma once
// Every call from the module into host code: the services' slots, the XML
// query, the items' slots, the enumeration callbacks, AddRef, Release and
// QueryInterface of host objects and the answer string's slots.
//
// CallHost runs the call as every call into foreign code runs
// (standart/errors/ForeignCall.h): a failure the host raises there comes back
// to the module as one EExternalException at the call site.
//
// The call given must only call the host and return its result (a number, a
// pointer or nothing): nothing it makes may need a destructor.
//
// CallHostDropping is for a call whose failure cannot be passed on: a release
// in a destructor, freeing a host string while another failure is handled.
// The failure is written at level 0 to the log of this thread's work (see
// HostFailureLog) and dropped.
#include <functional>
#include <string_view>
#include <utility>

#include "standart/errors/ForeignCall.h"

namespace frame {

// Inside a catch block: hands what failed and the failure's message to this
// thread's log of host failures, if there is one.
void DropHostFailure(std::string_view what) noexcept;

template <class Call>
auto CallHost(Call&& call) {
  return CallForeign(std::forward<Call>(call));
}

// `call` makes its host calls through CallHost.
template <class Call>
void CallHostDropping(std::string_view what, Call&& call) noexcept {
  try {
    call();
  } catch (...) {
    DropHostFailure(what);
  }
}

// While one lives, the host failures that this thread drops are written
// through `write` (the innermost one wins). The sender installs one on its
// thread, a delivery in test mode on the host's.
class HostFailureLog {
 public:
  explicit HostFailureLog(std::function<void(std::string_view what, std::string_view message)> write);
  ~HostFailureLog();
  HostFailureLog(const HostFailureLog&) = delete;
  HostFailureLog& operator=(const HostFailureLog&) = delete;

 private:
  friend void DropHostFailure(std::string_view what) noexcept;
  std::function<void(std::string_view, std::string_view)> write_;
  HostFailureLog* outer_;
};

}  // namespace frame
