// The measured call that tq3host check makes into the module: a callee that
// removes exactly its arguments leaves no drift; one that removes fewer
// bytes than were pushed shows by how many.
#include "platform/measured_call.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

#if defined(__i386__)
__attribute__((stdcall)) int32_t AddTwo(int32_t a, int32_t b) { return a + b; }

TEST(MeasuredCall, ShowsHowFarTheCalleeLeftTheStack) {
  const void* code = reinterpret_cast<const void*>(&AddTwo);
  const uint32_t words[] = {2, 3, 4};
  int32_t drift = 1;
  EXPECT_EQ(platform::orb_call_measured(code, words, 2, 0, &drift), 5u);
  EXPECT_EQ(drift, 0);
  // A third word that the callee does not know of stays on the stack.
  EXPECT_EQ(platform::orb_call_measured(code, words, 3, 0, &drift), 5u);
  EXPECT_EQ(drift, -4);
}
#endif

}  // namespace
