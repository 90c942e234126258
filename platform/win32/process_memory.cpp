#include "platform/process_memory.h"

// GetProcessMemoryInfo from kernel32 itself, without psapi.dll.
#define PSAPI_VERSION 2
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

namespace platform {

ProcessMemory SampleProcessMemory() {
  ProcessMemory sample;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters)) {
    sample.residentKiB = static_cast<int64_t>(counters.WorkingSetSize / 1024);
    sample.peakKiB = static_cast<int64_t>(counters.PeakWorkingSetSize / 1024);
    // The process's private committed memory: its heaps and whatever else
    // it allocated.
    sample.heapBytes = static_cast<int64_t>(counters.PrivateUsage);
  }
  return sample;
}

}  // namespace platform
