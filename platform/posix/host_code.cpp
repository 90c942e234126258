/*
 * Runs host code as a plain call: an exception from body passes through RunHostCode to its caller,
 * and the HostFault is never written.
 */
#include "platform/host_code.h"

#include <stdexcept>

namespace platform {

bool RunHostCode(void (*body)(void*), void* context, HostFault&) {
  body(context);
  return true;
}

std::span<const HostRaise> HostRaises() {
  // Static, because the returned span only points at the array.
  static constexpr HostRaise kRaises[] = {{"CppException", 0}};
  return kRaises;
}

void RaiseAsHost(const HostRaise&, const char* message) { throw std::runtime_error(message); }

void RaiseAsHost(std::exception_ptr failure) { std::rethrow_exception(std::move(failure)); }

}  // namespace platform
