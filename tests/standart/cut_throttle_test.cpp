/*
 * Feeds tick values to a CutThrottle and checks which calls ask for a trim. Each case starts with
 * a new throttle that its steps share.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standart/errors/CutThrottle.h"

namespace {

struct Step {
  uint32_t tick;
  int repeat;      // calls at this tick
  bool lastCuts;   // whether the last of them trims
  bool othersCut;  // whether the ones before it trim
};

struct ThrottleCase {
  const char* name;
  std::vector<Step> steps;
};

TEST(CutThrottle, TrimsAfterAHundredErrorsOrThirtySeconds) {
  // In the wrap case time is an unsigned difference: from the trim at 0xFFFFF000 to 0x6530 it is
  // 0x7530, exactly 30000, which must not trim yet; 0x6531 makes it 30001.
  const ThrottleCase cases[] = {
      {"first error trims", {{50000, 1, true, false}, {50001, 1, false, false}}},
      {"101st error after a trim",
       {{50000, 1, true, false}, {50000, 101, true, false}, {50000, 1, false, false}}},
      {"more than 30 seconds", {{50000, 1, true, false}, {80000, 1, false, false}, {80001, 1, true, false}}},
      {"started within 30 seconds",
       {{1000, 1, false, false}, {31000, 1, false, false}, {31001, 1, true, false}}},
      {"tick counter wraps",
       {{0x7FFFF000u, 1, true, false},
        {0xBFFFF000u, 1, true, false},
        {0xFFFFF000u, 1, true, false},
        {0x1000u, 1, false, false},
        {0x6530u, 1, false, false},
        {0x6531u, 1, true, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CutThrottle throttle;
    for (const auto& s : c.steps) {
      // Runs repeat - 1 calls, none when repeat is 1.
      for (int i = 0; i + 1 < s.repeat; ++i) EXPECT_EQ(throttle.ShouldCut(s.tick), s.othersCut) << s.tick;
      EXPECT_EQ(throttle.ShouldCut(s.tick), s.lastCuts) << s.tick;
    }
  }
}

}  // namespace
