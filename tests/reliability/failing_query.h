#pragma once
// A host whose query handler fails: the substitute host raises the failure
// as the host's own language raises (test_support::FailureOfHostCode).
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
