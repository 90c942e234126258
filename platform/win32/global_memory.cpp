/*
 * Hands out fixed global memory, whose handle is also its address; 0 marks a failed allocation.
 */
#include "platform/global_memory.h"

#include <windows.h>

namespace platform {

uintptr_t GlobalAllocBlock(size_t size) {
  return reinterpret_cast<uintptr_t>(GlobalAlloc(GMEM_FIXED, size == 0 ? 1 : size));
}

void GlobalFreeBlock(uintptr_t handle) {
  if (handle != 0) GlobalFree(reinterpret_cast<HGLOBAL>(handle));
}

}  // namespace platform
