/*
 * Checks the byte ring's capacity, wrap-around and counts, first with small hand-traced cases and
 * then against a deque that serves as the model. Contents are read back by alternating Front and
 * Pop, because Front gives only one contiguous piece and wrapped bytes need two rounds. One slot
 * of the buffer stays unused, so the usable room is the size minus one.
 */
#include "common.lib/ByteRing.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Take(ByteRing& ring) {
  std::string out;
  while (!ring.Empty()) {
    const auto front = ring.Front();
    out += Text(front);
    ring.Pop(front.size());
  }
  return out;
}

TEST(ByteRing, HoldsOneByteLessThanItsSize) {
  for (size_t size : {2u, 3u, 64u}) {
    ByteRing ring(size);
    const std::string bytes(size, 'a');
    EXPECT_EQ(ring.Push(bytes.data(), bytes.size()), size - 1);
    EXPECT_EQ(ring.Free(), 0u);
    EXPECT_EQ(ring.Push("b", 1), 0u) << "a full ring takes nothing";
    ring.Pop(1);
    EXPECT_EQ(ring.Push("b", 1), 1u);
    EXPECT_EQ(Take(ring), std::string(size - 2, 'a') + "b");
  }
  EXPECT_THROW(ByteRing(1), std::invalid_argument);
  EXPECT_THROW(ByteRing(0), std::invalid_argument);
}

TEST(ByteRing, WrappedBytesComeOutInTwoPiecesInOrder) {
  ByteRing ring(8);
  ring.Push("012345", 6);
  ring.Pop(5);             // head at 5, "5" left
  ring.Push("6789AB", 6);  // "567" up to the end, "89AB" from the start
  EXPECT_EQ(ring.Used(), 7u);
  EXPECT_EQ(Text(ring.Front()), "567");
  ring.Pop(2);
  EXPECT_EQ(Text(ring.Front()), "7");
  ring.Pop(1);
  EXPECT_EQ(Text(ring.Front()), "89AB");
  // A null pointer is accepted when the count is zero.
  EXPECT_EQ(ring.Push(nullptr, 0), 0u);
}

// Random pushes and pops against a plain queue, over sizes where every
// position meets the end of the buffer: the counts, the bytes and their
// order agree, and a push never changes the bytes a reader holds in Front.
TEST(ByteRing, AgreesWithAPlainQueueOverRandomPushesAndPops) {
  for (size_t size : {2u, 3u, 7u, 64u}) {
    std::mt19937 random(static_cast<unsigned>(size));
    ByteRing ring(size);
    std::deque<uint8_t> model;
    uint8_t next = 0;
    for (int step = 0; step < 5000; ++step) {
      const auto held = ring.Front();
      const std::string heldBefore = Text(held);
      // Lengths run from 0 to size + 1, so the pushes cover an empty request, a partial fit and
      // more than the ring can ever hold.
      std::vector<uint8_t> bytes(random() % (size + 2));
      for (auto& b : bytes) b = next++;
      const size_t taken = ring.Push(bytes.data(), bytes.size());
      ASSERT_EQ(taken, std::min(bytes.size(), size - 1 - model.size()))
          << "size " << size << " step " << step;
      // Only the accepted bytes join the model; next has already moved past the refused ones, so
      // both sides skip the same values.
      model.insert(model.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
      ASSERT_EQ(Text(held), heldBefore) << "a push overwrote queued bytes";

      const auto front = ring.Front();
      // Front may be shorter than the model when the bytes wrap, but not empty while bytes are
      // queued.
      ASSERT_FALSE(front.empty() && !model.empty());
      ASSERT_TRUE(std::equal(front.begin(), front.end(), model.begin()));
      const size_t popped = random() % (front.size() + 1);
      ring.Pop(popped);
      model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(popped));
      ASSERT_EQ(ring.Used(), model.size());
      ASSERT_EQ(ring.Free(), size - 1 - model.size());
      ASSERT_EQ(ring.Empty(), model.empty());
    }
    EXPECT_EQ(Take(ring), std::string(model.begin(), model.end()));
  }
}

}  // namespace
