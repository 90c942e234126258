#include "platform/condition_variable.h"

#include <windows.h>

#include "platform/win32/mutex_impl.h"

namespace platform {

struct ConditionVariable::Impl {
  CONDITION_VARIABLE cv = CONDITION_VARIABLE_INIT;
};

ConditionVariable::ConditionVariable() : impl_(std::make_unique<Impl>()) {}
ConditionVariable::~ConditionVariable() = default;
void ConditionVariable::NotifyOne() { WakeConditionVariable(&impl_->cv); }
void ConditionVariable::NotifyAll() { WakeAllConditionVariable(&impl_->cv); }

void ConditionVariable::Wait(Mutex& mutex, uint32_t timeoutMs) {
  static_assert(kInfinite == INFINITE);
  SleepConditionVariableSRW(&impl_->cv, &mutex.impl_->lock, timeoutMs, 0);
}

}  // namespace platform
