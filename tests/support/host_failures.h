#pragma once
// The ways the substitute host raises (platform/host_code.h) as test
// parameters, and the message the module gives each failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/host_code.h"

namespace platform {
inline void PrintTo(const HostRaise& how, std::ostream* os) { *os << how.name; }
}  // namespace platform

namespace test_support {

// "External exception EEDFADE" for a structured exception, as the module
// names one; a C++ exception keeps its own message.
inline std::string HostFailureMessage(const platform::HostRaise& how, const std::string& message) {
  if (how.code == 0) return message;
  char text[40];
  std::snprintf(text, sizeof text, "External exception %X", static_cast<unsigned>(how.code));
  return text;
}

inline auto HostRaiseValues() {
  return ::testing::ValuesIn(platform::HostRaises().begin(), platform::HostRaises().end());
}

inline std::string HostRaiseName(const ::testing::TestParamInfo<platform::HostRaise>& info) {
  return info.param.name;
}

// The message of a failure that the substitute host's own C++ code raised in
// a slot: it leaves the slot as the first of the host's raises does.
inline std::string FailureOfHostCode(const std::string& message) {
  return HostFailureMessage(platform::HostRaises()[0], message);
}

}  // namespace test_support
