#pragma once
// Reading an 8-bit text from a host slot that fills a buffer of the module's
// and reports the value's length (slots 4, 6 and 9 of the host services).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/HostSlots.h"

namespace frame {

// ask(buffer, size) calls the slot: size is the capacity in, the length out.
// A first answer longer than firstCapacity repeats the call with a buffer of
// exactly that length. Every reported length is clamped to the buffer really
// given (a second answer that differs is taken up to the smaller), a negative
// one reads as 0. nullopt when the host answers false.
template <class Ask>
std::optional<std::string> ReadHostText(int32_t firstCapacity, Ask&& ask) {
  std::string buffer(static_cast<size_t>(firstCapacity), '\0');
  int32_t size = firstCapacity;
  if (!ask(buffer.data(), &size)) return std::nullopt;
  if (size > firstCapacity) {
    const int32_t wanted = size;
    buffer.assign(static_cast<size_t>(wanted), '\0');
    size = wanted;
    if (!ask(buffer.data(), &size)) return std::nullopt;
    size = std::min(size, wanted);
  }
  buffer.resize(static_cast<size_t>(std::max<int32_t>(size, 0)));
  return buffer;
}

}  // namespace frame
