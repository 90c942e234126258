#pragma once
// What Mutex holds here, for the condition variable that waits on it.
#include <mutex>

#include "platform/critical_section.h"

namespace platform {

struct Mutex::Impl {
  std::mutex mutex;
};

}  // namespace platform
