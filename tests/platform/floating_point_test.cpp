// The host's floating-point state around the module's work: a Delphi-style
// host unmasks divide-by-zero, overflow and invalid operation.
#include "platform/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/thread.h"
#include "tests/platform/host_floating_point.h"

namespace {

using test_platform::HostFloatingPointState;

// The volatile copies force the division to happen at run time; a result computed by the compiler
// would never touch the masks under test.
double Divide(double a, double b) {
  volatile double x = a;
  volatile double y = b;
  return x / y;
}

TEST(HostFloatingPoint, TheGuardMasksEverythingAndGivesTheCallersStateBackExactly) {
  const HostFloatingPointState host;
  {
    const platform::FloatingPointGuard guard;
    EXPECT_TRUE(std::isinf(Divide(1.0, 0.0)));
    EXPECT_TRUE(std::isnan(Divide(0.0, 0.0)));
    // The true quotient, 1e616, is beyond a double, so this is the overflow case.
    EXPECT_TRUE(std::isinf(Divide(1e308, 1e-308)));
    {
      const platform::FloatingPointGuard nested;
      EXPECT_TRUE(std::isinf(Divide(-1.0, 0.0)));
    }
  }
  host.ExpectUnchanged("after the guard");
}

TEST(HostFloatingPoint, TheModulesThreadsRunMasked) {
  // The calling thread has the exceptions unmasked, so a new thread that took over that state
  // would trap on the division.
  const HostFloatingPointState host;
  uint16_t x87 = 0;
  uint32_t sse = 0;
  double quotient = 0;
  platform::Thread thread([&] {
    x87 = platform::X87ControlWord();
    sse = platform::SseControlStatus();
    quotient = Divide(1.0, 0.0);
  });
  thread.Join();
  // The low six bits mask the six x87 exceptions; 0x1F80 covers the same six in MXCSR.
  EXPECT_EQ(x87 & 0x3F, 0x3F);
  EXPECT_EQ(sse & 0x1F80u, 0x1F80u);
  EXPECT_TRUE(std::isinf(quotient));
  host.ExpectUnchanged("after the thread");
}

}  // namespace
