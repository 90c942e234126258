/*
 * Takes one sample from Linux's /proc/self/status and glibc's mallinfo2.
 */
#include "bench/MemoryProbe.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

MemorySample SampleMemory() {
  MemorySample sample;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    int64_t value = 0;
    // "VmRSS: 1234 kB" gives the key "VmRSS:" and 1234; the unit is left unread.
    fields >> key >> value;
    if (key == "VmRSS:") sample.rssKiB = value;
    if (key == "VmHWM:") sample.peakKiB = value;
  }
  const struct mallinfo2 info = mallinfo2();
  // hblkhd adds the blocks mapped singly with mmap, which uordblks leaves out.
  sample.heapBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
  return sample;
}

}  // namespace bench
