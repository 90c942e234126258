/*
 * Reads the peak working set of the current process in whole mebibytes, rounded down; a failed
 * query gives 0.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "reliability/service_fixture.h"

namespace reliability {

int64_t PeakMemoryMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PeakWorkingSetSize / (1024 * 1024));
}

}  // namespace reliability
