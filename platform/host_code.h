#pragma once
// Host code running inside the module's calls, and a host's way of failing.
//
// The host raises its failures as the operating system's structured
// exceptions (a Delphi `raise`, a fault in its own code), which the module's
// C++ handlers never see and which would skip every destructor on the way.
// RunHostCode stops such a failure at the call site: the handlers of the host's
// own frames run, the stack comes back to the call, and the caller learns the
// exception's code and address. A stack overflow is left to the host. Where
// the host is a C++ program sharing the module's runtime (the POSIX build),
// its C++ exceptions pass through unchanged and the caller handles them.
//
// The body between the guard and the host's code must own nothing that needs
// a destructor: it only calls the host and stores the result.
#include <cstdint>
#include <exception>
#include <span>

namespace platform {

struct HostFault {
  uint32_t code = 0;
  uintptr_t address = 0;
};

// Runs body(context); false with fault filled when the host code under it
// raised a structured exception.
bool RunHostCode(void (*body)(void*), void* context, HostFault& fault);

// How a host raises, for the substitute host and the tests that play a
// failing host: on Windows a Delphi exception (code 0EEDFADE with its
// argument block), another software exception and a write to address 0;
// on POSIX a C++ exception.
struct HostRaise {
  const char* name;
  uint32_t code;  // 0: a C++ exception
};
std::span<const HostRaise> HostRaises();
// Raises as `how` says; a C++ exception carries `message`.
[[noreturn]] void RaiseAsHost(const HostRaise& how, const char* message);
// A C++ failure of the substitute host's own code leaves its slot as the
// host's language raises: rethrown where both share a runtime, a Delphi
// exception on Windows.
[[noreturn]] void RaiseAsHost(std::exception_ptr failure);

}  // namespace platform
