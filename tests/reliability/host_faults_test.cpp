// A host that offers no query interface and a host whose query method fails
// in a way every system shows: the host's calls return, the sender keeps
// going, no accepted document is lost.
#include "host_faults.h"

#include <gtest/gtest.h>

namespace reliability {

// Both modes: in test mode the host's own thread processes, otherwise the
// sender thread does.
INSTANTIATE_TEST_SUITE_P(Modes, HostFaults, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

TEST_P(HostFaults, WithoutAQueryInterfaceDocumentsAreProcessedAndNothingIsSent) {
  host_.OfferQueryInterface(false);
  Start(TestMode(), /*logLevel=*/1);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  // Nothing reaches the host, so the log tells when both are done: the line
  // of a bare time stamp is written for every title command.
  EXPECT_TRUE(WaitUntil([this] { return TimeStampLines(LogText()) == 2; }));
  Stop();
  EXPECT_TRUE(host_.Queries().empty());
  EXPECT_EQ(Reports(), std::vector<Report>{});
  EXPECT_EQ(TimeStampLines(LogText()), 2u);
}

}  // namespace reliability
