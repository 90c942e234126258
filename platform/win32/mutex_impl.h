#pragma once
// What Mutex holds here, for the condition variable that waits on it.
#include <windows.h>

#include "platform/critical_section.h"

namespace platform {

struct Mutex::Impl {
  SRWLOCK lock = SRWLOCK_INIT;
};

}  // namespace platform
