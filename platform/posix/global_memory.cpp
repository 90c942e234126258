/*
 * Backs handles with malloc and free; size 0 asks for one byte, since malloc(0) may return null,
 * which would read as failure.
 */
#include "platform/global_memory.h"

#include <cstdlib>

namespace platform {

uintptr_t GlobalAllocBlock(size_t size) {
  return reinterpret_cast<uintptr_t>(std::malloc(size == 0 ? 1 : size));
}

void GlobalFreeBlock(uintptr_t handle) { std::free(reinterpret_cast<void*>(handle)); }

}  // namespace platform
