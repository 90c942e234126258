// Calls in the host's register convention, both ways: the thunk a host calls
// and CallRegister, by which the module calls the host.
#include "platform/register_convention.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

struct Received {
  std::array<uint32_t, 5> args{};
  uintptr_t alignment = 0;
};
Received g_received;

}  // namespace

// Five arguments: three in registers, two on the stack.
extern "C" uint32_t ORB_REGISTER_BODY(RecordFive)(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                  uint32_t e) {
  alignas(16) volatile double probe[2] = {1.0, 2.0};
  g_received.alignment = reinterpret_cast<uintptr_t>(&probe[0]) % 16;
  g_received.args = {a, b, c, d, e};
  return a * 10000 + b * 1000 + c * 100 + d * 10 + e;
}
ORB_REGISTER_THUNK(RecordFive, 2, 20)

// One argument, a pointer; a one-byte result.
extern "C" uint8_t ORB_REGISTER_BODY(IsSeven)(const int32_t* value) { return *value == 7 ? 1 : 0; }
ORB_REGISTER_THUNK(IsSeven, 0, 4)

namespace {

TEST(RegisterConvention, ArgumentsKeepTheirOrderBothWays) {
  g_received = {};
  EXPECT_EQ(platform::CallRegister<uint32_t>(ORB_REGISTER_CODE(RecordFive), 1u, 2u, 3u, 4u, 5u), 12345u);
  EXPECT_EQ(g_received.args, (std::array<uint32_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g_received.alignment, 0u);

  const int32_t seven = 7;
  const int32_t eight = 8;
  EXPECT_EQ(platform::CallRegister<uint8_t>(ORB_REGISTER_CODE(IsSeven), &seven), 1);
  EXPECT_EQ(platform::CallRegister<uint8_t>(ORB_REGISTER_CODE(IsSeven), &eight), 0);
}

#if defined(__i386__)
// A caller that owes nothing to the thunks: it loads EAX, EDX and ECX, pushes
// the fourth argument and then the fifth, from a stack `skew` bytes off a
// 16-byte boundary, and reports how far ESP moved across the call (0 when the
// callee removed its two arguments).
template <int skew>
uint32_t CallFiveByHand(const void* code, uint32_t& drift) {
  uint32_t result = 0;
  uint32_t frame = 0;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl %[skew], %%esp\n\t"
      "movl %%esp, %%ebx\n\t"
      "pushl $4\n\t"
      "pushl $5\n\t"
      "movl $1, %%eax\n\t"
      "movl $2, %%edx\n\t"
      "movl $3, %%ecx\n\t"
      "call *%%edi\n\t"
      "subl %%esp, %%ebx\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result), "=b"(drift), "=S"(frame)
      : "D"(code), [skew] "i"(skew)
      : "ecx", "edx", "memory", "cc");
  return result;
}

template <int skew>
void ExpectExactCall() {
  g_received = {};
  uint32_t drift = 1;
  EXPECT_EQ(CallFiveByHand<skew>(ORB_REGISTER_CODE(RecordFive), drift), 12345u) << skew;
  EXPECT_EQ(drift, 0u) << skew;
  EXPECT_EQ(g_received.args, (std::array<uint32_t, 5>{1, 2, 3, 4, 5})) << skew;
  EXPECT_EQ(g_received.alignment, 0u) << skew;
}

TEST(RegisterConvention, AThunkTakesTheExactConventionFromAnyStackAlignment) {
  ExpectExactCall<0>();
  ExpectExactCall<4>();
  ExpectExactCall<8>();
  ExpectExactCall<12>();
}
#endif

}  // namespace
