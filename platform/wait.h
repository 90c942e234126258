#pragma once
// The bound of a wait that has none.
#include <cstdint>

namespace platform {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

}  // namespace platform
