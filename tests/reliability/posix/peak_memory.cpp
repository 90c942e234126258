/*
 * Converts getrusage's peak resident set, KiB on Linux, to MiB.
 */
#include <sys/resource.h>

#include "reliability/service_fixture.h"

namespace reliability {

int64_t PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace reliability
