#pragma once
// The caller's floating-point state around the module's own work. A host may
// run with divide-by-zero, overflow and invalid-operation unmasked (Delphi's
// x87 control word $1332); libxml2's XPath (1 div 0, number('x')) would then
// raise inside the host's process. While a guard lives every floating-point
// exception is masked; when it goes, pending flags of the module's work are
// dropped and the caller's x87 environment and SSE control/status register
// come back exactly as they were.
#include <cstdint>

namespace platform {

class FloatingPointGuard {
 public:
  FloatingPointGuard() noexcept;
  ~FloatingPointGuard();
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

 private:
  // The x87 environment as fnstenv stores it in 32-bit form (28 bytes).
  uint32_t x87_[7];
  uint32_t mxcsr_;
};

// Masks every floating-point exception and clears pending flags, for a thread
// the module starts.
void MaskFloatingPointExceptions() noexcept;

// The x87 control word and the SSE control/status register as they are now,
// and setting them, for tests that play a host's part.
uint16_t X87ControlWord() noexcept;
void SetX87ControlWord(uint16_t word) noexcept;
uint32_t SseControlStatus() noexcept;
void SetSseControlStatus(uint32_t value) noexcept;

}  // namespace platform
