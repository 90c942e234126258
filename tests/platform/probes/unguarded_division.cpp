// Must crash: a division by zero under a Delphi-style host's floating-point
// state, outside any guard. CTest expects it to fail, which shows both that
// the guard tests are not vacuous and that a crashing program is reported as
// one where the tests run (Wine reports a crash as success by default).
#include <cstdio>

#include "tests/platform/host_floating_point.h"

int main() {
  const test_platform::HostFloatingPointState host;
  volatile double zero = 0.0;
  volatile double quotient = 1.0 / zero;
  // Only an FPU that raised nothing gets here.
  std::printf("%f\n", static_cast<double>(quotient));
  return 0;
}
