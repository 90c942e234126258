/*
 * Takes the resident and peak sizes from the kernel's status text and the heap use from glibc; a
 * size not found there stays 0.
 */
#include "platform/process_memory.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

ProcessMemory SampleProcessMemory() {
  ProcessMemory sample;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    int64_t value = 0;
    // "VmRSS: 5120 kB" gives the key "VmRSS:" and 5120; the unit is left unread.
    fields >> key >> value;
    if (key == "VmRSS:") sample.residentKiB = value;
    if (key == "VmHWM:") sample.peakKiB = value;
  }
  // The bytes glibc's allocator has handed out and not got back.
  const struct mallinfo2 info = mallinfo2();
  // uordblks leaves out the blocks malloc maps separately; hblkhd adds them.
  sample.heapBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
  return sample;
}

}  // namespace platform
