// Detached host work on the frame library itself: DONEDLL's wait for it, the
// cut-off of what outlasts the wait, and what a thread cut off inside a host
// query does when the host lets it go.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "frame/DetachedHostWork.h"
#include "frame/HostServices.h"
#include "frame/XmlQuery.h"
#include "host/lib/SubstituteHost.h"
#include "platform/event.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kNoHangMs = 60000;

// A thread that holds detached work while it runs body.
class DetachedThread {
 public:
  explicit DetachedThread(std::function<void()> body)
      : thread_([this, body = std::move(body)] {
          const frame::DetachedHostWork work;
          started_.Set();
          body();
        }) {
    EXPECT_TRUE(started_.Wait(kNoHangMs));
  }
  ~DetachedThread() { thread_.join(); }
  DetachedThread(const DetachedThread&) = delete;
  DetachedThread& operator=(const DetachedThread&) = delete;

 private:
  platform::ManualResetEvent started_;
  std::thread thread_;
};

TEST(DetachedHostWork, TheWaitLastsUntilTheWorkHasEnded) {
  platform::ManualResetEvent go;
  std::atomic<bool> lastCallMade{false};
  std::atomic<bool> allowed{false};
  DetachedThread worker([&] {
    go.Wait(kNoHangMs);
    // Slow enough that a wait which did not wait returns first.
    std::this_thread::sleep_for(50ms);
    allowed = frame::HostCallsAllowed();
    lastCallMade = true;
  });
  go.Set();
  EXPECT_TRUE(frame::WaitForDetachedHostWork(std::chrono::milliseconds(kNoHangMs)));
  EXPECT_TRUE(lastCallMade);
  EXPECT_TRUE(allowed) << "work that ends within the wait is not cut off";
}

TEST(DetachedHostWork, WorkThatOutlastsTheWaitIsCutOffAndLaterWorkIsNot) {
  platform::ManualResetEvent go;
  std::atomic<bool> allowed{true};
  {
    DetachedThread worker([&] {
      go.Wait(kNoHangMs);
      allowed = frame::HostCallsAllowed();
    });
    EXPECT_FALSE(frame::WaitForDetachedHostWork(20ms));
    EXPECT_TRUE(frame::HostCallsAllowed()) << "the waiting thread holds no work";
    go.Set();
  }
  EXPECT_FALSE(allowed);
  std::atomic<bool> laterAllowed{false};
  DetachedThread later([&] { laterAllowed = frame::HostCallsAllowed(); });
  EXPECT_TRUE(frame::WaitForDetachedHostWork(std::chrono::milliseconds(kNoHangMs)));
  EXPECT_TRUE(laterAllowed);
}

// DONEDLL from inside a query handler on the worker's own thread: nothing to
// wait for (a wait for itself would last the whole bound), and the thread is
// cut off.
TEST(DetachedHostWork, TheWaitOnTheWorkersOwnThreadDoesNotWaitForIt) {
  std::optional<bool> othersEnded;
  std::atomic<bool> allowed{true};
  DetachedThread worker([&] {
    othersEnded = frame::WaitForDetachedHostWork(std::chrono::milliseconds(kNoHangMs));
    allowed = frame::HostCallsAllowed();
  });
  EXPECT_TRUE(frame::WaitForDetachedHostWork(std::chrono::milliseconds(kNoHangMs)));
  EXPECT_EQ(othersEnded, true);
  EXPECT_FALSE(allowed);
}

class CutOffQuery : public ::testing::Test {
 protected:
  void SetUp() override { frame::SetHostServices(host_.Services()); }
  void TearDown() override { frame::ReleaseHostServices(); }

  host::SubstituteHost host_;
};

// The host holds the worker in its query past the wait, then lets it go
// with an answer or by raising: the worker calls nothing of the host any
// more. What it holds (the answer string, its two references) stays as it
// is, and the next query is not sent.
class CutOffInsideTheQuery : public CutOffQuery, public ::testing::WithParamInterface<bool> {
 protected:
  bool HostRaises() const { return GetParam(); }
};

TEST_P(CutOffInsideTheQuery, TheThreadLeavesWhatItHoldsOfTheHost) {
  platform::ManualResetEvent inside;
  platform::ManualResetEvent letGo;
  const bool raises = HostRaises();
  host_.SetQueryHandler([&](const std::string&) {
    inside.Set();
    letGo.Wait(kNoHangMs);
    if (raises) throw std::runtime_error("query failed");
    return std::string("<Answer/>");
  });
  std::optional<std::u16string> answer;
  std::u16string second = u"unset";
  {
    DetachedThread worker([&] {
      try {
        answer = SendXmlQuery("<Q/>");
      } catch (const std::exception&) {
      }
      second = SendXmlQuery("<Q/>");
    });
    ASSERT_TRUE(inside.Wait(kNoHangMs));
    EXPECT_FALSE(frame::WaitForDetachedHostWork(20ms));
    frame::ReleaseHostServices();
    letGo.Set();
  }
  EXPECT_EQ(answer, raises ? std::nullopt : std::optional<std::u16string>(u""));
  EXPECT_EQ(second, u"");
  EXPECT_EQ(host_.QueryCount(), 1u);
  EXPECT_EQ(host_.LiveHostStrings(), raises ? 0u : 1u) << "an answer string is left";
  EXPECT_EQ(host_.QueryInterfaceRefs(), 1) << "the query interface is left";
  EXPECT_EQ(host_.ServicesRefs(), 1) << "the worker's own reference is left";
  EXPECT_EQ(host_.Faults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(HostLetsGo, CutOffInsideTheQuery, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByRaising" : "WithAnAnswer"; });

// The same query on a thread that is not cut off frees and releases all.
TEST_F(CutOffQuery, AThreadStillAllowedEndsItsQueryAsUsual) {
  host_.SetQueryHandler([](const std::string&) { return std::string("<Answer/>"); });
  std::u16string answer;
  {
    DetachedThread worker([&] { answer = SendXmlQuery("<Q/>"); });
  }
  EXPECT_EQ(answer, u"<Answer/>");
  EXPECT_EQ(host_.LiveHostStrings(), 0u);
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
  EXPECT_EQ(host_.ServicesRefs(), 1) << "only the module's stored reference";
}

}  // namespace
