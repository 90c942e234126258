// A host that releases its object from inside its query handler and then
// calls DONEDLL, as a host shutting down does: once DONEDLL has returned the
// module calls nothing of the host, however the threads interleave.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/event.h"
#include "service_fixture.h"

namespace reliability {
namespace {

constexpr uint32_t kNoHangMs = static_cast<uint32_t>(std::chrono::milliseconds(kNoHang).count());
constexpr int kRounds = 200;

class ReleaseThenDoneDll : public ServiceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool TestMode() const { return GetParam(); }
};

// Every call the module makes into the host after its last query (freeing
// the answer string, releasing the query and services interfaces) shows in
// the host's counts: all of them are done when DONEDLL returns.
TEST_P(ReleaseThenDoneDll, NoHostCallFollowsDoneDll) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    platform::ManualResetEvent delivered;
    platform::ManualResetEvent released;
    const bool testMode = TestMode();
    host_.SetQueryHandler([&](const std::string&) {
      // Outside test mode the delivery has returned first: this is the last
      // reference, and the object is destroyed on the sender thread.
      if (!testMode) delivered.Wait(kNoHangMs);
      intf_.Release();
      released.Set();
      // The host lingers in its handler now and then, so that DONEDLL comes
      // both before and after the module's last calls.
      std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
      return std::string("<Answer/>");
    });
    Start(testMode, /*logLevel=*/0);
    ASSERT_EQ(Deliver(Delivery(OrderDocument(u"11"))), 0);
    delivered.Set();
    ASSERT_TRUE(released.Wait(kNoHangMs));
    module_->DoneDll();
    ASSERT_EQ(host_.LiveHostStrings(), 0u) << "the answer string was freed after DONEDLL";
    ASSERT_EQ(host_.QueryInterfaceRefs(), 0) << "the query interface was released after DONEDLL";
    ASSERT_EQ(host_.ServicesRefs(), 0) << "the services interface was released after DONEDLL";
  }
  EXPECT_EQ(host_.QueryCount(), static_cast<size_t>(kRounds));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReleaseThenDoneDll, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

// DONEDLL from inside the handler on the sender thread cannot wait for that
// thread: it returns at once, and the thread, coming back after DONEDLL,
// leaves the answer string and its references rather than call the host.
TEST_F(ServiceFixture, DoneDllFromInsideTheQueryHandlerDoesNotWaitForItsOwnThread) {
  platform::ManualResetEvent delivered;
  platform::ManualResetEvent done;
  std::chrono::steady_clock::duration doneDllTook{};
  host_.SetQueryHandler([&](const std::string&) {
    delivered.Wait(kNoHangMs);
    intf_.Release();
    const auto start = std::chrono::steady_clock::now();
    module_->DoneDll();
    doneDllTook = std::chrono::steady_clock::now() - start;
    done.Set();
    return std::string("<Answer/>");
  });
  Start(/*testMode=*/false, /*logLevel=*/0);
  ASSERT_EQ(Deliver(Delivery(OrderDocument(u"11"))), 0);
  delivered.Set();
  ASSERT_TRUE(done.Wait(kNoHangMs));
  EXPECT_LT(doneDllTook, std::chrono::seconds(10)) << "DONEDLL waited out its bound for its own thread";
  // A second DONEDLL waits for the thread to end: nothing it still holds of
  // the host was given back.
  module_->DoneDll();
  EXPECT_EQ(host_.LiveHostStrings(), 1u);
  EXPECT_EQ(host_.QueryInterfaceRefs(), 1);
  EXPECT_EQ(host_.ServicesRefs(), 1);
  EXPECT_EQ(host_.QueryCount(), 1u);
}

}  // namespace
}  // namespace reliability
