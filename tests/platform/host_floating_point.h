#pragma once
// A Delphi-style host's floating-point state: x87 control word $1332
// (divide-by-zero, overflow and invalid operation unmasked) and, for code
// that computes with SSE, the same three unmasked in MXCSR. Whatever a test
// calls while it is set must leave exactly that state behind.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/floating_point.h"

namespace test_platform {

inline constexpr uint16_t kDelphiControlWord = 0x1332;
// Denormal, underflow and precision masked; no flags set.
inline constexpr uint32_t kHostSseState = 0x1900;

// Sets the host's state for its lifetime and puts the test program's back.
class HostFloatingPointState {
 public:
  HostFloatingPointState() : savedX87_(platform::X87ControlWord()), savedSse_(platform::SseControlStatus()) {
    platform::SetX87ControlWord(kDelphiControlWord);
    platform::SetSseControlStatus(kHostSseState);
    // The processor reports a reserved bit of its own: compare with what it
    // holds, not with what was written.
    hostX87_ = platform::X87ControlWord();
  }
  ~HostFloatingPointState() {
    platform::SetX87ControlWord(savedX87_);
    platform::SetSseControlStatus(savedSse_);
  }
  HostFloatingPointState(const HostFloatingPointState&) = delete;
  HostFloatingPointState& operator=(const HostFloatingPointState&) = delete;

  // Checks the state is the host's, exactly; `where` names the call.
  void ExpectUnchanged(const char* where) const {
    EXPECT_EQ(platform::X87ControlWord(), hostX87_) << where;
    EXPECT_EQ(platform::SseControlStatus(), kHostSseState) << where;
  }

 private:
  const uint16_t savedX87_;
  const uint32_t savedSse_;
  uint16_t hostX87_ = 0;
};

}  // namespace test_platform
