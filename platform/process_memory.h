#pragma once
// The process's memory as the system and the allocator see it, for the
// benchmarks.
#include <cstdint>

namespace platform {

struct ProcessMemory {
  int64_t residentKiB = 0;  // in physical memory now
  int64_t peakKiB = 0;      // the most that has been resident
  int64_t heapBytes = 0;    // what the process has allocated and not given back
};

ProcessMemory SampleProcessMemory();

}  // namespace platform
