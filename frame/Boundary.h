#pragma once
// The boundary to the host: every export and every interface method that the
// host calls runs its body through GuardedCall, which decides in one place
// what the host sees of the module's work.
//
// - The host's floating-point state is set aside while the body runs and
//   comes back exactly as it was (platform/floating_point.h).
// - No exception crosses into the host. A call with a result code answers
//   kExceptionRaised (5) when its body raises, unless its contract names
//   another failure result (8 for a raising Initialize, 0 for a delivery); a
//   call without a result just returns.
// - The failure's message (the exception's own text, "Unknown exception" when
//   it has none) goes to the call's record: the first of the object's
//   LastErrorParams, where the host reads what code 5 means; a log line; or
//   nowhere, for an export that has no object to keep it. The record may also
//   take back what the host must not see of a half-done call (an out
//   parameter). What the record itself raises is dropped.
//
// The compiler does not see the floating-point state: arithmetic written in
// the body itself whose result only leaves with the result may be done after
// the guard is gone. Bodies leave such work to the functions they call.
//
// The shape is `try { ... } CATCH_RETURN();`, with the guard of the
// floating-point state around it:
//
//   int32_t ORB_STDCALL Method(...) override {
//     return frame::GuardedCall(record, [&] { ...; return kResultOk; });
//   }
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "frame/TQ3Contract.h"
#include "platform/floating_point.h"
#include "standart/errors/ErrorInfo.h"

namespace frame {

// The record of a call whose failure leaves nothing but its result.
inline constexpr auto kRecordNothing = [](const std::u16string&) {};

namespace boundary_detail {

// Inside the catch block of a failed call.
template <class Record>
void RecordCaught(Record& record) noexcept {
  try {
    record(GetExceptionText(std::current_exception()));
  } catch (...) {
    // Out of memory while recording: the result still says that the call failed.
  }
}

}  // namespace boundary_detail

// Runs body as one call from the host and returns what it returns; when it
// raises, `record` sees the message and the call returns `failed`.
template <class Result, class Record, class Body>
Result GuardedCall(Result failed, Record&& record, Body&& body) noexcept {
  const platform::FloatingPointGuard fpu;
  try {
    return body();
  } catch (...) {
    boundary_detail::RecordCaught(record);
    return failed;
  }
}

// The same with the failure result the boundary gives: kExceptionRaised for a
// body that answers a result code, nothing for a body without a result.
template <class Record, class Body>
auto GuardedCall(Record&& record, Body&& body) noexcept {
  using Result = std::invoke_result_t<Body&>;
  if constexpr (std::is_void_v<Result>) {
    const platform::FloatingPointGuard fpu;
    try {
      body();
    } catch (...) {
      boundary_detail::RecordCaught(record);
    }
  } else {
    static_assert(std::is_same_v<Result, int32_t>, "a call without a result code names its failure result");
    return GuardedCall(kExceptionRaised, record, body);
  }
}

}  // namespace frame
