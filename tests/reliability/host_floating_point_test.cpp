// A cash server that runs with divide-by-zero, overflow and invalid
// operation unmasked: documents whose numbers overflow or are no numbers
// still give their titles, and after every call into the module the host's
// floating-point state is exactly its own again.
#include "tests/platform/host_floating_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_fixture.h"

namespace reliability {
namespace {

std::u16string Calculated(std::u16string_view sum) {
  return Delivery(OrderDocument(
      u"4", u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"T1\" finished=\"0\" orderSum=\"" +
                std::u16string(sum) + u"\"/>"));
}

class HostFloatingPointCalls : public ServiceFixture, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Modes, HostFloatingPointCalls, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

TEST_P(HostFloatingPointCalls, TitlesComeAndTheHostsStateIsKept) {
  std::vector<std::string> commands;
  {
    const test_platform::HostFloatingPointState host;
    Start(GetParam());
    host.ExpectUnchanged("GetTQ3ServerInterface");
    // Reading 1 followed by 400 zeros overflows; "x" is no number.
    const std::u16string sums[] = {u"12345", u"x", u"1" + std::u16string(400, u'0')};
    for (const std::u16string& sum : sums) {
      EXPECT_EQ(Deliver(Calculated(sum)), 0);
      host.ExpectUnchanged("OnReceiveXml");
    }
    commands = Commands(3);
    Stop();
    host.ExpectUnchanged("Release");
  }
  // Read in the test program's own state: the test's XML reader is no guest
  // of the host and does not guard it.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(TitleValue(commands[0], "/CalcCheck/@Sum"), "123.45") << commands[0];
  EXPECT_EQ(TitleValue(commands[1], "/CalcCheck/@Sum"), "NaN") << commands[1];
  EXPECT_EQ(TitleValue(commands[2], "/CalcCheck/@Sum"), "Infinity") << commands[2];
}

}  // namespace
}  // namespace reliability
