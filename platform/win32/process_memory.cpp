#include "platform/process_memory.h"

// GetProcessMemoryInfo from kernel32 itself, without psapi.dll.
#define PSAPI_VERSION 2
#include <malloc.h>
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>

namespace platform {

ProcessMemory SampleProcessMemory() {
  ProcessMemory sample;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    sample.residentKiB = static_cast<int64_t>(counters.WorkingSetSize / 1024);
    sample.peakKiB = static_cast<int64_t>(counters.PeakWorkingSetSize / 1024);
  }
  // The C run-time's heap, block by block: the bytes handed out and not got
  // back.
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) sample.heapBytes += static_cast<int64_t>(entry._size);
  return sample;
}

}  // namespace platform
