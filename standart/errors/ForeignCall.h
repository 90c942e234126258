#pragma once
// A call into code that is not the module's: the host's slots and callbacks
// (frame/HostCall.h) and the error library's entries. Either may raise in its
// own language.
//
// CallForeign runs the call under the platform's guard (platform/host_code.h):
// a failure raised there, a structured exception on Windows or a C++
// exception where the other code shares the module's runtime, comes back as
// one EExternalException at the call site, so every destructor between here
// and the module's handler runs and no lock stays held. On Windows its
// message names the exception's code as a Delphi program names an exception
// it did not raise itself ("External exception EEDFADE") and its address is
// the exception's; otherwise it keeps the other code's message.
//
// The call given must only call the foreign code and return its result (a
// number, a pointer or nothing): nothing it makes may need a destructor.
#include <type_traits>

#include "platform/host_code.h"

[[noreturn]] void ThrowForeignFault(const platform::HostFault& fault);
// Inside a catch block: the exception in flight as the foreign code's failure.
[[noreturn]] void ThrowCaughtAsForeignFailure();

template <class Call>
auto CallForeign(Call&& call) {
  using Result = std::invoke_result_t<Call&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, char, Result>;
  static_assert(std::is_trivially_destructible_v<Stored>, "a foreign call returns a plain value");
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
    ThrowCaughtAsForeignFailure();
  }
  if (!completed) ThrowForeignFault(fault);
  if constexpr (!std::is_void_v<Result>) return frame.result;
}
