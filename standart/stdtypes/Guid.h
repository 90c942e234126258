/*
 * Defines a 16-byte identifier compared by memcmp, which the lack of padding makes exact.
 */
#pragma once
// The standard 16-byte interface identifier.
#include <cstdint>
#include <cstring>

struct TGUID {
  uint32_t D1;
  uint16_t D2;
  uint16_t D3;
  uint8_t D4[8];
};
static_assert(sizeof(TGUID) == 16);

inline bool operator==(const TGUID& a, const TGUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
