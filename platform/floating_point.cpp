#include "platform/floating_point.h"

#include <cfenv>
#include <cstring>

namespace platform {

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The x87 environment as fnstenv stores it (28 bytes): GCC reaches the
// instructions through builtins; a compiler without them (clang, for the
// fuzzing build) through the C library's environment, whose first 28 bytes
// are that same record.
#if __has_builtin(__builtin_ia32_fnstenv)
void StoreX87(uint32_t (&env)[7]) { __builtin_ia32_fnstenv(env); }
void LoadX87(uint32_t (&env)[7]) { __builtin_ia32_fldenv(env); }
void ClearX87() { __builtin_ia32_fnclex(); }
#else
static_assert(sizeof(std::fenv_t) >= 28);
void StoreX87(uint32_t (&env)[7]) {
  std::fenv_t whole;
  std::fegetenv(&whole);
  std::memcpy(env, &whole, 28);
}
void LoadX87(uint32_t (&env)[7]) {
  std::fenv_t whole;
  std::fegetenv(&whole);
  std::memcpy(&whole, env, 28);
  std::fesetenv(&whole);
}
void ClearX87() {
  uint32_t env[7];
  StoreX87(env);
  env[1] &= ~static_cast<uint32_t>(0xFF);
  LoadX87(env);
}
#endif

// The 32-bit build targets x87 code; SSE is there all the same on every
// processor the host runs on, and its state is the host's too.
__attribute__((target("sse"))) uint32_t ReadMxcsr() { return __builtin_ia32_stmxcsr(); }
__attribute__((target("sse"))) void WriteMxcsr(uint32_t value) { __builtin_ia32_ldmxcsr(value); }

constexpr uint16_t kX87AllExceptions = 0x3F;
constexpr uint32_t kSseAllMasks = 0x1F80;
constexpr uint32_t kSseAllFlags = 0x3F;

// Loads a stored environment with every exception masked and no flag set.
// The control word is the first, the status word the second double word.
void LoadMasked(uint32_t (&env)[7]) {
  env[0] |= kX87AllExceptions;
  env[1] &= ~static_cast<uint32_t>(0xFF);  // exception flags, summary and stack fault
  LoadX87(env);
}

uint32_t MaskedSse(uint32_t mxcsr) { return (mxcsr | kSseAllMasks) & ~kSseAllFlags; }

}  // namespace

FloatingPointGuard::FloatingPointGuard() noexcept {
  StoreX87(x87_);
  uint32_t ours[7];
  std::memcpy(ours, x87_, sizeof ours);
  LoadMasked(ours);
  mxcsr_ = ReadMxcsr();
  WriteMxcsr(MaskedSse(mxcsr_));
}

FloatingPointGuard::~FloatingPointGuard() {
  ClearX87();
  LoadX87(x87_);
  WriteMxcsr(mxcsr_);
}

void MaskFloatingPointExceptions() noexcept {
  uint32_t env[7];
  StoreX87(env);
  LoadMasked(env);
  WriteMxcsr(MaskedSse(ReadMxcsr()));
}

uint16_t X87ControlWord() noexcept {
  uint32_t env[7];
  StoreX87(env);
  // Storing may have masked everything: the environment is put back as it was.
  LoadX87(env);
  return static_cast<uint16_t>(env[0]);
}

void SetX87ControlWord(uint16_t word) noexcept {
  uint32_t env[7];
  StoreX87(env);
  env[0] = (env[0] & 0xFFFF0000u) | word;
  LoadX87(env);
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
