#pragma once
// The process's memory as the kernel and the allocator see it.
#include <cstdint>

namespace bench {

struct MemorySample {
  int64_t rssKiB = 0;     // VmRSS of /proc/self/status
  int64_t peakKiB = 0;    // VmHWM: the highest VmRSS so far
  int64_t heapBytes = 0;  // bytes the allocator has handed out and not got back
};

MemorySample SampleMemory();

}  // namespace bench
