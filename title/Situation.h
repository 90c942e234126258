#pragma once
// The situation code of a host order document.
#include <cstdint>
#include <string_view>

// An optional sign followed by decimal digits within the signed 32-bit range;
// anything else (blanks, hex, an empty text, an overflow) reads as 0.
int32_t ParseSituation(std::string_view text);
