// Must crash: host code that exhausts its stack under the guard of host
// calls. The guard stops every other failure of host code; a stack overflow
// it leaves to the host, so this program never gets to return 0.
#include <cstdio>

#include "platform/host_code.h"

namespace {

// Deeper the compiler cannot see an end of: `bottom` is never reached.
volatile int bottom = -1;

int Deeper(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == bottom) return 0;
  return Deeper(depth + 1) + frame[0];
}

}  // namespace

int main() {
  platform::HostFault fault;
  const bool completed = platform::RunHostCode([](void*) { std::printf("%d\n", Deeper(0)); }, nullptr, fault);
  std::printf("the guard stopped it: %d %x\n", completed ? 1 : 0, fault.code);
  return 0;
}
