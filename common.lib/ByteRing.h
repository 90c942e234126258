#pragma once
// A ring of bytes over one buffer allocated once: the queue of the log writer.
// Bytes go in at the tail and come out at the head, oldest first, wrapping at
// the end of the buffer. One byte always stays free, so that a full ring and
// an empty one differ: a ring of `size` bytes holds size - 1.
//
// Threads: the ring takes no lock. Its owner guards Push, Pop and every
// reading of the positions with one lock of its own. Push never touches the
// bytes that Front shows, so the one reader may copy them out without that
// lock while writers push, and Pop them under it afterwards.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ByteRing {
 public:
  // size: at least 2 (std::invalid_argument otherwise).
  explicit ByteRing(size_t size);

  size_t Size() const { return buffer_.size(); }
  size_t Used() const { return tail_ >= head_ ? tail_ - head_ : tail_ + Size() - head_; }
  size_t Free() const { return Size() - 1 - Used(); }
  bool Empty() const { return head_ == tail_; }

  // Copies as many of the count bytes as there is room for and returns how
  // many that was; 0 when the ring is full.
  size_t Push(const void* bytes, size_t count);
  // The oldest bytes that lie in one piece: up to the tail, or up to the end
  // of the buffer when the queued bytes wrap.
  std::span<const uint8_t> Front() const;
  // Drops the n oldest bytes; n is at most Front().size().
  void Pop(size_t n);

 private:
  std::vector<uint8_t> buffer_;
  size_t head_ = 0;  // the oldest queued byte
  size_t tail_ = 0;  // where the next byte goes
};
