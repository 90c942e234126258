/*
 * Queues bytes by moving two positions modulo the buffer size; wrapped bytes take two rounds of
 * Front and Pop to drain.
 */
#include "common.lib/ByteRing.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

ByteRing::ByteRing(size_t size) {
  // With 1 byte Free() would stay 0 and Push could take nothing.
  if (size < 2) throw std::invalid_argument("A byte ring needs at least 2 bytes");
  buffer_.resize(size);
}

size_t ByteRing::Push(const void* bytes, size_t count) {
  const auto* from = static_cast<const uint8_t*>(bytes);
  const size_t taken = std::min(count, Free());
  if (taken == 0) return 0;
  // At most two copies: up to the end of the buffer, then from its start.
  const size_t first = std::min(taken, Size() - tail_);
  std::memcpy(buffer_.data() + tail_, from, first);
  if (taken > first) std::memcpy(buffer_.data(), from + first, taken - first);
  // Size() 8, tail_ 6, 4 taken: 2 bytes land at 6, 2 at 0, and tail_ becomes 2.
  tail_ = (tail_ + taken) % Size();
  return taken;
}

std::span<const uint8_t> ByteRing::Front() const {
  const size_t end = tail_ >= head_ ? tail_ : Size();
  return {buffer_.data() + head_, end - head_};
}

// The clamp keeps head_ from passing tail_.
void ByteRing::Pop(size_t n) { head_ = (head_ + std::min(n, Front().size())) % Size(); }
