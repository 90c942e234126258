// One host call that raises, in each way a host raises: the caller gets one
// EExternalException naming the failure, with the exception's address, and
// the thread's next host call runs as usual.
#include <gtest/gtest.h>

#include "frame/HostCall.h"
#include "standart/stdtypes/Exception.h"
#include "support/host_failures.h"

namespace {

class HostCall : public ::testing::TestWithParam<platform::HostRaise> {};

INSTANTIATE_TEST_SUITE_P(Ways, HostCall, test_support::HostRaiseValues(), test_support::HostRaiseName);

TEST_P(HostCall, ARaiseComesBackAsTheHostsFailure) {
  const platform::HostRaise how = GetParam();
  for (int round = 0; round < 3; ++round) {
    try {
      frame::CallHost([&] { platform::RaiseAsHost(how, "host failed"); });
      ADD_FAILURE() << "nothing came back";
    } catch (const EExternalException& e) {
      EXPECT_EQ(e.what(), test_support::HostFailureMessage(how, "host failed"));
      // A structured exception carries the address it was raised at.
      if (how.code != 0) {
        EXPECT_NE(e.ThrowSite(), 0u);
      }
    }
    EXPECT_EQ(frame::CallHost([] { return 42; }), 42);
  }
}

TEST_P(HostCall, ADroppedFailureGoesToThisThreadsLog) {
  std::vector<std::pair<std::string, std::string>> dropped;
  {
    const frame::HostFailureLog log(
        [&](std::string_view what, std::string_view message) { dropped.emplace_back(what, message); });
    frame::CallHostDropping("Releasing a host interface", [&] {
      frame::CallHost([&] { platform::RaiseAsHost(GetParam(), "host failed"); });
    });
  }
  // Without a log the failure goes nowhere, and still ends there.
  frame::CallHostDropping("Releasing a host interface", [&] {
    frame::CallHost([&] { platform::RaiseAsHost(GetParam(), "host failed"); });
  });
  EXPECT_EQ(
      dropped,
      (std::vector<std::pair<std::string, std::string>>{
          {"Releasing a host interface", test_support::HostFailureMessage(GetParam(), "host failed")}}));
}

}  // namespace
