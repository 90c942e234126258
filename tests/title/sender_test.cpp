// The sender thread through the exports of the built module: order, the
// previous document, stopping, and what becomes of failed documents.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

#include "title_service_fixture.h"

namespace title_test {
namespace {

class Signal {
 public:
  void Set() {
    std::lock_guard lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kNoHang, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// Holds the module's thread inside the host's query handler until opened.
struct Gate {
  void Enter() {
    entered.Set();
    open.Wait();
  }
  Signal entered;
  Signal open;
};

std::string GuidOf(const std::string& command) {
  static const std::regex kGuid(R"re(<Document [^>]*guid="([^"]*)")re");
  std::smatch match;
  const std::string record = TitlesOf(command).record;
  return std::regex_search(record, match, kGuid) ? match[1].str() : "";
}

std::vector<std::string> GuidsOf(const std::vector<std::string>& commands) {
  std::vector<std::string> guids;
  for (const std::string& command : commands) guids.push_back(GuidOf(command));
  return guids;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class Sender : public TitleService {
 protected:
  void TearDown() override {
    gate_.open.Set();
    TitleService::TearDown();
  }
  // The first query waits at the gate.
  void HoldFirstCommand() {
    host_.SetQueryHandler([this, first = std::make_shared<std::atomic<bool>>(true)](const std::string&) {
      if (first->exchange(false)) gate_.Enter();
      return std::string();
    });
  }
  bool LogShows(const std::string& text) {
    for (auto until = std::chrono::steady_clock::now() + kNoHang; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      if (ReadText(logPath_).find(text) != std::string::npos) return true;
    }
    return false;
  }

  Gate gate_;
};

TEST_F(Sender, EachDocumentCarriesOnlyItsDirectPredecessor) {
  Start(/*testMode=*/false, /*logLevel=*/2);
  // The first declaration, its encoding in capitals, is removed all the same.
  Deliver(Delivery(
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a Situation=\"18\" guid=\"g1\">\n<b n=\"1\"/>\n</a>\n"));
  Deliver(Delivery(OrderDocument(u"18", u"g2", u"<b n=\"2\"/>")));
  Deliver(Delivery(OrderDocument(u"18", u"g3", u"<b n=\"3\"/>")));
  EXPECT_EQ(GuidsOf(Commands(3)), (std::vector<std::string>{"g1", "g2", "g3"}));
  Stop();
  const std::string log = ReadText(logPath_);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  EXPECT_NE(log.find(decl + "\r\n<a Situation=\"18\" guid=\"g2\">\r\n"
                            "<PrevXML>\n<a Situation=\"18\" guid=\"g1\">\n<b n=\"1\"/>\n</a>\n</PrevXML>\r\n"
                            "<b n=\"2\"/>\r\n</a>\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(decl + "\r\n<a Situation=\"18\" guid=\"g3\">\r\n"
                            "<PrevXML>\n<a Situation=\"18\" guid=\"g2\">\n<b n=\"2\"/>\n</a>\n</PrevXML>\r\n"
                            "<b n=\"3\"/>\r\n</a>\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(Occurrences(log, "<PrevXML>"), 2u) << "the first document travels without one";
}

TEST_F(Sender, DeliveryWhileBusyFollowsTheDocumentInHand) {
  HoldFirstCommand();
  Start(/*testMode=*/false, /*logLevel=*/2);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  ASSERT_TRUE(gate_.entered.Wait());
  Deliver(Delivery(OrderDocument(u"18", u"g2")));
  gate_.open.Set();
  EXPECT_EQ(GuidsOf(Commands(2)), (std::vector<std::string>{"g1", "g2"}));
  Stop();
  EXPECT_NE(ReadText(logPath_).find("guid=\"g2\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g1\">"),
            std::string::npos);
}

TEST_F(Sender, StopFinishesOnlyTheDocumentInHand) {
  HoldFirstCommand();
  Start(/*testMode=*/false, /*logLevel=*/0);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  ASSERT_TRUE(gate_.entered.Wait());
  for (const char16_t* guid : {u"g2", u"g3", u"g4", u"g5", u"g6"})
    Deliver(Delivery(OrderDocument(u"18", guid)));
  std::thread release([this] { Stop(); });
  const bool destroying = LogShows("> Destroy");
  gate_.open.Set();
  release.join();
  ASSERT_TRUE(destroying);
  EXPECT_EQ(GuidsOf(Commands()), std::vector<std::string>{"g1"});
  EXPECT_NE(ReadText(logPath_).find("< Destroy"), std::string::npos);
  EXPECT_EQ(ErrorReports(), std::vector<ErrorReport>{});
}

class SenderModes : public Sender, public ::testing::WithParamInterface<bool> {
 protected:
  bool TestMode() const { return GetParam(); }
};

// A previous document whose declaration stays inside PrevXML breaks the next
// document's XML: that one is reported and goes on alone, and the chain
// recovers with it.
TEST_P(SenderModes, BadPreviousDocumentIsReportedAndTheChainRecovers) {
  Start(TestMode(), /*logLevel=*/2);
  Deliver(
      Delivery(u"<?xml version='1.0' encoding='utf-8'?>\n<a Situation=\"18\" guid=\"g1\">\n<b/>\n</a>\n"));
  Deliver(Delivery(OrderDocument(u"18", u"g2")));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(3)), (std::vector<std::string>{"g1", "g2", "g3"}));
  Stop();
  const std::vector<ErrorReport> reports = ErrorReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, 101);
  const std::string log = ReadText(logPath_);
  EXPECT_NE(log.find("Error 101: The document goes on without its previous document"), std::string::npos);
  EXPECT_NE(log.find("guid=\"g3\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g2\">"), std::string::npos)
      << log;
}

// A document that cannot take the previous one (a single line) is reported
// once and leaves the queue; the previous document stays.
TEST_P(SenderModes, FailedDocumentIsReportedOnceAndNotRetried) {
  Start(TestMode(), /*logLevel=*/2);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  Deliver(Delivery(u"<a Situation=\"18\" guid=\"g2\"/>"));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(2)), (std::vector<std::string>{"g1", "g3"}));
  Stop();
  EXPECT_EQ(GuidsOf(Commands()), (std::vector<std::string>{"g1", "g3"}));
  EXPECT_EQ(ErrorReports(),
            (std::vector<ErrorReport>{
                {101, "The document has fewer than two lines; the previous document cannot be attached"}}));
  EXPECT_NE(ReadText(logPath_).find("guid=\"g3\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g1\">"),
            std::string::npos);
}

// An error library that asks for the error to be raised must not stop the
// service: the report ends in the log and the next document goes on.
TEST_P(SenderModes, ErrorLibraryAskingToRaiseDoesNotStopTheService) {
  faults32_set_raise(1);
  Start(TestMode(), /*logLevel=*/0);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  Deliver(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>");
  Deliver(Delivery(u"<a Situation=\"18\" guid=\"g2\"/>"));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(2)), (std::vector<std::string>{"g1", "g3"}));
  Stop();
  const std::vector<ErrorReport> reports = ErrorReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].code, 2433);
  EXPECT_EQ(reports[1].code, 101);
  const std::string log = ReadText(logPath_);
  EXPECT_NE(log.find("Error report 2433 ended with: ORBERR(2433)"), std::string::npos) << log;
  EXPECT_NE(log.find("Error report 101 ended with: ORBERR(101)"), std::string::npos) << log;
}

// The host releases its last reference from inside its query handler: on the
// sender thread outside test mode, on its own delivering thread in test mode.
TEST_P(SenderModes, ReleaseFromInsideTheQueryHandlerCompletes) {
  auto delivered = std::make_shared<Signal>();
  auto released = std::make_shared<Signal>();
  const bool testMode = TestMode();
  host_.SetQueryHandler([this, delivered, released, testMode](const std::string&) {
    // Outside test mode the delivery has returned first, so this is the
    // last reference and the object goes on the sender thread.
    if (!testMode) delivered->Wait();
    intf_.Release();
    released->Set();
    return std::string();
  });
  Start(testMode, /*logLevel=*/0);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  delivered->Set();
  ASSERT_TRUE(released->Wait());
  EXPECT_NE(ReadText(logPath_).find("< Destroy"), std::string::npos);
  EXPECT_EQ(GuidsOf(Commands()), std::vector<std::string>{"g1"});
}

INSTANTIATE_TEST_SUITE_P(Modes, SenderModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

// In test mode a delivery made from inside the query handler on the
// delivering thread is queued, not processed nested, and follows in order.
TEST_F(Sender, DeliveryFromInsideTheHandlerInTestModeIsQueued) {
  host_.SetQueryHandler([this, first = std::make_shared<std::atomic<bool>>(true)](const std::string&) {
    if (first->exchange(false)) {
      EXPECT_EQ(intf_.OnReceiveXml(Delivery(OrderDocument(u"18", u"g2"))), 0);
    }
    return std::string();
  });
  Start(/*testMode=*/true, /*logLevel=*/2);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  EXPECT_EQ(GuidsOf(Commands(2)), (std::vector<std::string>{"g1", "g2"}));
  Stop();
  EXPECT_NE(ReadText(logPath_).find("guid=\"g2\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g1\">"),
            std::string::npos);
}

}  // namespace
}  // namespace title_test
