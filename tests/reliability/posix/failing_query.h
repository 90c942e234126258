#pragma once
// A host whose query method raises a C++ exception, which reaches the module
// only where both share one C++ runtime (see host_exception_test.cpp).
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/lib/SubstituteHost.h"

namespace reliability {

// The first query raises "host query channel down"; every later one answers.
inline void FailTheFirstQuery(host::SubstituteHost& host) {
  host.SetQueryHandler(
      [first = std::make_shared<std::atomic<bool>>(true)](const std::string&) -> std::string {
        if (first->exchange(false)) throw std::runtime_error("host query channel down");
        return {};
      });
}

}  // namespace reliability
