#include "frame/HostCall.h"

#include <exception>
#include <string>

#include "standart/errors/ErrorInfo.h"

namespace frame {

namespace {

thread_local HostFailureLog* t_log = nullptr;

}  // namespace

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
