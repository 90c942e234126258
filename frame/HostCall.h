#pragma once
// Every call from the module into host code: the services' slots, the XML
// query, the items' slots, the enumeration callbacks, AddRef, Release and
// QueryInterface of host objects and the answer string's slots.
//
// CallHost runs the call under the platform's guard (platform/host_code.h): a
// failure the host raises there, a structured exception on Windows or a C++
// exception where the host shares the module's runtime, comes back to the
// module as one EExternalException at the call site, so every destructor
// between here and the module's handler runs. On Windows its message names
// the exception's code as a Delphi program names an exception it did not
// raise itself ("External exception EEDFADE") and its address is the
// exception's; otherwise it keeps the host's message.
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
#include <type_traits>

#include "platform/host_code.h"

namespace frame {

[[noreturn]] void ThrowHostFault(const platform::HostFault& fault);
// Inside a catch block: the exception in flight as the host's failure.
[[noreturn]] void ThrowCaughtAsHostFailure();
// Inside a catch block: hands what failed and the failure's message to this
// thread's log of host failures, if there is one.
void DropHostFailure(std::string_view what) noexcept;

template <class Call>
auto CallHost(Call&& call) {
  using Result = std::invoke_result_t<Call&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, char, Result>;
  static_assert(std::is_trivially_destructible_v<Stored>, "a host call returns a plain value");
  struct Frame {
    std::remove_reference_t<Call>* call;
    Stored result;
  } frame{&call, {}};
  platform::HostFault fault;
  bool completed = false;
  try {
    completed = platform::RunHostCode(
        [](void* context) {
          Frame& f = *static_cast<Frame*>(context);
          if constexpr (std::is_void_v<Result>)
            (*f.call)();
          else
            f.result = (*f.call)();
        },
        &frame, fault);
  } catch (...) {
    ThrowCaughtAsHostFailure();
  }
  if (!completed) ThrowHostFault(fault);
  if constexpr (!std::is_void_v<Result>) return frame.result;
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
