#pragma once
// Calls into a module as a 32-bit host makes them, with the stack pointer
// compared before and after: a callee that removes more or fewer argument
// bytes than its convention says unbalances a host that, unlike this
// program's own code, does not take its stack back from a frame.
#include <cstdint>

namespace platform {

#if defined(__i386__)
inline constexpr bool kStackMeasured = true;
// Calls code with count 32-bit words: stdcall (pushed last to first) when
// registers is 0; otherwise the host's register convention (words 0 to 2 in
// EAX, EDX and ECX, the rest pushed first to last; count at least 3). The
// callee removes the pushed words. drift receives how many bytes ESP ended
// above (positive) or below where it was before the words were pushed.
extern "C" uint32_t orb_call_measured(const void* code, const uint32_t* words, uint32_t count,
                                      uint32_t registers, int32_t* drift);
#else
// One calling convention: nothing to measure.
inline constexpr bool kStackMeasured = false;
#endif

}  // namespace platform
