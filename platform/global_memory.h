#pragma once
// Memory blocks that modules hand to each other by a handle, as exception
// parameters travel. A handle is 0 or a block from GlobalAllocBlock, and the
// one who owns it releases it with GlobalFreeBlock.
#include <cstddef>
#include <cstdint>

namespace platform {

// 0 when the memory is not there.
uintptr_t GlobalAllocBlock(size_t size);
// Does nothing for 0.
void GlobalFreeBlock(uintptr_t handle);

}  // namespace platform
