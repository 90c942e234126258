// BeforeDestroy belongs to neither host interface, so it is tested on the
// class itself, in this process, with the substitute host as its host.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "frame/HostServices.h"
#include "host/lib/SubstituteHost.h"
#include "title/TitleServerInterface.h"
#include "title_documents.h"

namespace title_test {
namespace {

// The flag starts out false, so a call that leaves it unset reads as not ready.
bool ReadyToDestroy(TORBVideoTitleServerInterface& intf) {
  bool ready = false;
  EXPECT_EQ(intf.BeforeDestroy(ready), 0);
  return ready;
}

TEST(TitleServerInterface, BeforeDestroyIsReadyOnlyWithAnEmptyQueue) {
  host::SubstituteHost host;
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool open = false;
  // Holds the first query inside the host: held tells the test that the query has arrived, and the
  // wait lasts until open is set. Later queries then pass straight through.
  host.SetQueryHandler([&](const std::string&) {
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
    return std::string();
  });
  frame::SetHostServices(host.Services());
  {
    // The inner block drops this pointer before the host services are released below.
    ComPtr<TORBVideoTitleServerInterface> intf(TInterfacedObject::Make<TORBVideoTitleServerInterface>(7));
    ASSERT_EQ(intf->Initialize(), 0);
    EXPECT_TRUE(ReadyToDestroy(*intf.get())) << "idle";
    EXPECT_EQ(intf->OnReceiveXml(Delivery(OrderDocument(u"18", u"g1")).c_str()), 0);
    {
      std::unique_lock lock(mutex);
      // The second document may be delivered only once the first is known to be in hand; otherwise
      // the test could not tell which state it checks.
      ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return held; }));
    }
    EXPECT_EQ(intf->OnReceiveXml(Delivery(OrderDocument(u"18", u"g2")).c_str()), 0);
    EXPECT_FALSE(ReadyToDestroy(*intf.get())) << "one in hand, one queued";
    {
      std::lock_guard lock(mutex);
      open = true;
      changed.notify_all();
    }
    ASSERT_TRUE(host.WaitForQueries(2, std::chrono::seconds(60)));
    bool ready = false;
    // The second query can reach the host before the interface has finished with it, so readiness
    // is polled for up to 60 seconds.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !ready && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(1)))
      ready = ReadyToDestroy(*intf.get());
    EXPECT_TRUE(ready) << "both sent";
  }
  frame::ReleaseHostServices();
}

}  // namespace
}  // namespace title_test
