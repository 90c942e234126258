#include "platform/floating_point.h"

namespace platform {

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The 32-bit build targets x87 code; SSE is there all the same on every
// processor the host runs on, and its state is the host's too.
__attribute__((target("sse"))) uint32_t ReadMxcsr() { return __builtin_ia32_stmxcsr(); }
__attribute__((target("sse"))) void WriteMxcsr(uint32_t value) { __builtin_ia32_ldmxcsr(value); }

constexpr uint16_t kX87AllExceptions = 0x3F;
constexpr uint32_t kSseAllMasks = 0x1F80;
constexpr uint32_t kSseAllFlags = 0x3F;

// fnstenv stores the control word in the first, the status word in the
// second double word; it masks every x87 exception as it stores.
void MaskedEnvironment(uint32_t (&env)[7]) {
  __builtin_ia32_fnstenv(env);
  env[0] |= kX87AllExceptions;
  env[1] &= ~static_cast<uint32_t>(0xFF);  // exception flags, summary and stack fault
  __builtin_ia32_fldenv(env);
}

}  // namespace

FloatingPointGuard::FloatingPointGuard() noexcept {
  __builtin_ia32_fnstenv(x87_);
  uint32_t ours[7];
  MaskedEnvironment(ours);
  mxcsr_ = ReadMxcsr();
  WriteMxcsr((mxcsr_ | kSseAllMasks) & ~kSseAllFlags);
}

FloatingPointGuard::~FloatingPointGuard() {
  __builtin_ia32_fnclex();
  __builtin_ia32_fldenv(x87_);
  WriteMxcsr(mxcsr_);
}

void MaskFloatingPointExceptions() noexcept {
  uint32_t env[7];
  MaskedEnvironment(env);
  WriteMxcsr((ReadMxcsr() | kSseAllMasks) & ~kSseAllFlags);
}

uint16_t X87ControlWord() noexcept {
  uint32_t env[7];
  __builtin_ia32_fnstenv(env);
  // fnstenv masked everything; the stored environment is put back as it was.
  __builtin_ia32_fldenv(env);
  return static_cast<uint16_t>(env[0]);
}

void SetX87ControlWord(uint16_t word) noexcept {
  uint32_t env[7];
  __builtin_ia32_fnstenv(env);
  env[0] = (env[0] & 0xFFFF0000u) | word;
  __builtin_ia32_fldenv(env);
}

uint32_t SseControlStatus() noexcept { return ReadMxcsr(); }
void SetSseControlStatus(uint32_t value) noexcept { WriteMxcsr(value); }

#else

FloatingPointGuard::FloatingPointGuard() noexcept : x87_{}, mxcsr_(0) {}
FloatingPointGuard::~FloatingPointGuard() = default;
void MaskFloatingPointExceptions() noexcept {}
uint16_t X87ControlWord() noexcept { return 0; }
void SetX87ControlWord(uint16_t) noexcept {}
uint32_t SseControlStatus() noexcept { return 0; }
void SetSseControlStatus(uint32_t) noexcept {}

#endif

}  // namespace platform
