#include "frame/HostCall.h"

#include <cstdio>
#include <exception>
#include <string>

#include "standart/errors/ErrorInfo.h"
#include "standart/stdtypes/Exception.h"

namespace frame {

namespace {

thread_local HostFailureLog* t_log = nullptr;

}  // namespace

void ThrowHostFault(const platform::HostFault& fault) {
  char message[40];
  std::snprintf(message, sizeof message, "External exception %X", static_cast<unsigned>(fault.code));
  throw EExternalException(message, fault.address);
}

void ThrowCaughtAsHostFailure() {
  const std::exception_ptr caught = std::current_exception();
  throw EExternalException(GetExceptionMessage(caught), ExceptionThrowSite(caught));
}

void DropHostFailure(std::string_view what) noexcept {
  try {
    if (t_log == nullptr) return;
    t_log->write_(what, GetExceptionMessage(std::current_exception()));
  } catch (...) {
    // Nothing is left to tell.
  }
}

HostFailureLog::HostFailureLog(std::function<void(std::string_view, std::string_view)> write)
    : write_(std::move(write)), outer_(t_log) {
  t_log = this;
}

HostFailureLog::~HostFailureLog() { t_log = outer_; }

}  // namespace frame
