// The sender thread through the exports of the built module: order, the
// previous document, stopping, and what becomes of failed documents.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "support/xml_select.h"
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

using test_support::XmlValue;

std::string GuidOf(const std::string& command) {
  return XmlValue(TitlesOf(command).record, "/Document/@guid");
}

// The document with a document type declaration, which cannot stand inside
// the next document's PrevXML: that next document fails once (101) and goes
// on alone.
std::u16string WithDoctype(std::u16string document) {
  return document.insert(document.find(u'\n') + 1, u"<!DOCTYPE a>\n");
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
  const std::string log = ReadText(logPath_);
  EXPECT_NE(log.find("Destroy: 5 queued documents were not sent"), std::string::npos) << log;
  EXPECT_NE(log.find("< Destroy"), std::string::npos);
  EXPECT_EQ(ErrorReports(), std::vector<ErrorReport>{});
}

class SenderModes : public Sender, public ::testing::WithParamInterface<bool> {
 protected:
  bool TestMode() const { return GetParam(); }
};

// A previous document with a document type declaration fits neither as a
// line nor inside the root: the next document is reported and goes on
// alone, and the chain recovers with it.
TEST_P(SenderModes, PreviousDocumentThatFitsNowhereIsReportedAndTheChainRecovers) {
  Start(TestMode(), /*logLevel=*/2);
  Deliver(
      Delivery(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE a>\n<a Situation=\"18\" "
               u"guid=\"g1\">\n<b/>\n</a>\n"));
  Deliver(Delivery(OrderDocument(u"18", u"g2")));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(3)), (std::vector<std::string>{"g1", "g2", "g3"}));
  Stop();
  const std::vector<ErrorReport> reports = ErrorReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, 101);
  const std::string log = ReadText(logPath_);
  EXPECT_NE(log.find("Error 101: The document goes on without its previous document"), std::string::npos);
  EXPECT_EQ(Occurrences(log, "<PrevXML>"), 1u) << "the second document went on alone";
  EXPECT_NE(log.find("guid=\"g3\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g2\">"), std::string::npos)
      << log;
}

// A document whose title command the host refuses (its query method raises)
// is reported once and not sent again; it does not become the previous
// document.
TEST_P(SenderModes, ADocumentWhoseCommandTheHostRefusesIsReportedOnceAndNotRetried) {
  host_.SetQueryHandler([](const std::string& query) -> std::string {
    if (query.find("g1") != std::string::npos) throw std::runtime_error("the host refuses the title");
    return {};
  });
  Start(TestMode(), /*logLevel=*/2);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  Deliver(Delivery(OrderDocument(u"18", u"g2")));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(3)), (std::vector<std::string>{"g1", "g2", "g3"}));
  Stop();
  EXPECT_EQ(GuidsOf(Commands()), (std::vector<std::string>{"g1", "g2", "g3"}));
  const std::vector<ErrorReport> reports = ErrorReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, 101);
  const std::string log = ReadText(logPath_);
  EXPECT_EQ(Occurrences(log, "Error 101: "), 1u) << log;
  EXPECT_EQ(log.find("guid=\"g2\">\r\n<PrevXML>"), std::string::npos) << "g1 became the previous document";
  EXPECT_NE(log.find("guid=\"g3\">\r\n<PrevXML>\n<a Situation=\"18\" guid=\"g2\">"), std::string::npos)
      << log;
}

// An error library that asks for the error to be raised must not stop the
// service: the report ends in the log and the next document goes on.
TEST_P(SenderModes, ErrorLibraryAskingToRaiseDoesNotStopTheService) {
  faults32_set_raise(1);
  Start(TestMode(), /*logLevel=*/0);
  Deliver(Delivery(WithDoctype(OrderDocument(u"18", u"g1"))));
  Deliver(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>");
  Deliver(Delivery(OrderDocument(u"18", u"g2")));
  Deliver(Delivery(OrderDocument(u"18", u"g3")));
  EXPECT_EQ(GuidsOf(Commands(3)), (std::vector<std::string>{"g1", "g2", "g3"}));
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
// DONEDLL right after it returns only once the module's last call into the
// host (the answer string, the releases) is done.
TEST_P(SenderModes, ReleaseFromInsideTheQueryHandlerCompletes) {
  auto delivered = std::make_shared<Signal>();
  auto released = std::make_shared<Signal>();
  const bool testMode = TestMode();
  host_.SetQueryHandler([this, delivered, released, testMode](const std::string&) {
    // Outside test mode the deliveries have returned first, so this is the
    // last reference and the object goes on the sender thread.
    if (!testMode) delivered->Wait();
    intf_.Release();
    released->Set();
    // The host lingers in its handler: DONEDLL has to wait for the sender.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::string("<Answer/>");
  });
  Start(testMode, /*logLevel=*/0);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  if (!testMode) Deliver(Delivery(OrderDocument(u"18", u"g2")));
  delivered->Set();
  ASSERT_TRUE(released->Wait());
  module_->DoneDll();
  EXPECT_EQ(host_.LiveHostStrings(), 0u);
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
  EXPECT_EQ(host_.ServicesRefs(), 0);
  const std::string log = ReadText(logPath_);
  EXPECT_NE(log.find("< Destroy"), std::string::npos);
  EXPECT_EQ(log.find("Destroy: 1 queued document was not sent") != std::string::npos, !testMode) << log;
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

// Hosts write their order documents in layouts of their own. Whatever the
// layout, every document carries its direct predecessor without that one's
// declaration, nothing is reported, and the gate of situation 11 (a
// previous document whose situation is not 9) opens as for the usual layout.
struct HostLayout {
  const char* name;
  std::u16string declaration;  // what the previous document loses
  std::u16string (*document)(std::u16string_view situation, std::u16string_view guid);
};

std::u16string Root(std::u16string_view situation, std::u16string_view guid, std::u16string_view content) {
  std::u16string root =
      u"<a Situation=\"" + std::u16string(situation) + u"\" guid=\"" + std::u16string(guid) + u"\"";
  return content.empty() ? root + u"/>" : root + u">" + std::u16string(content) + u"</a>";
}

const std::u16string kOtherDeclaration = u"<?xml version='1.0' encoding='UTF-8' standalone='yes'?>";
// A host that writes UTF-16 puts a byte-order mark before its declaration.
const std::u16string kMark = u"\uFEFF";
const std::u16string kUtf16Declaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
const std::u16string kBareDeclaration = u"<?xml version=\"1.0\"?>";
const std::u16string kUsualDeclaration(kDeclaration);

template <const std::u16string* declaration>
std::u16string MarkedDocument(std::u16string_view situation, std::u16string_view guid) {
  return kMark + *declaration + u"\n" + Root(situation, guid, u"\n<Station code=\"1\"/>\n") + u"\n";
}

const HostLayout kLayouts[] = {
    {"Usual", std::u16string(kDeclaration),
     [](std::u16string_view situation, std::u16string_view guid) { return OrderDocument(situation, guid); }},
    {"OneLine", std::u16string(kDeclaration),
     [](std::u16string_view situation, std::u16string_view guid) {
       return std::u16string(kDeclaration) + Root(situation, guid, u"<Station code=\"1\"/>");
     }},
    {"RootOnTheSecondLine", std::u16string(kDeclaration),
     [](std::u16string_view situation, std::u16string_view guid) {
       return std::u16string(kDeclaration) + u"\n" + Root(situation, guid, u"<Station code=\"1\"/>") + u"\n";
     }},
    {"EmptyRoot", std::u16string(kDeclaration),
     [](std::u16string_view situation, std::u16string_view guid) {
       return std::u16string(kDeclaration) + u"\n" + Root(situation, guid, u"") + u"\n";
     }},
    {"EmptyRootAlone", u"",
     [](std::u16string_view situation, std::u16string_view guid) { return Root(situation, guid, u""); }},
    {"OtherDeclaration", kOtherDeclaration,
     [](std::u16string_view situation, std::u16string_view guid) {
       return kOtherDeclaration + u"\n" + Root(situation, guid, u"\n<Station code=\"1\"/>\n") + u"\n";
     }},
    {"MarkAndUtf16Declaration", kMark + kUtf16Declaration, MarkedDocument<&kUtf16Declaration>},
    {"MarkAndDeclarationWithoutEncoding", kMark + kBareDeclaration, MarkedDocument<&kBareDeclaration>},
    {"MarkAndOtherDeclaration", kMark + kOtherDeclaration, MarkedDocument<&kOtherDeclaration>},
    {"MarkAndUsualDeclaration", kMark + std::u16string(kDeclaration), MarkedDocument<&kUsualDeclaration>},
};

void PrintTo(const HostLayout& layout, std::ostream* os) { *os << layout.name; }

class HostLayouts : public Sender, public ::testing::WithParamInterface<std::tuple<HostLayout, bool>> {};

TEST_P(HostLayouts, EveryDocumentCarriesItsPredecessorAndTheGateOpens) {
  const auto& [layout, testMode] = GetParam();
  Start(testMode, /*logLevel=*/2);
  const std::pair<const char16_t*, const char16_t*> documents[] = {
      {u"11", u"g1"}, {u"9", u"g2"}, {u"11", u"g3"}, {u"11", u"g4"}};
  std::vector<std::u16string> sent;
  for (const auto& [situation, guid] : documents) {
    sent.push_back(layout.document(situation, guid));
    Deliver(Delivery(sent.back()));
  }
  const std::vector<std::string> commands = Commands(4);
  Stop();
  EXPECT_EQ(GuidsOf(commands), (std::vector<std::string>{"g1", "g2", "g3", "g4"}));
  EXPECT_EQ(ErrorReports(), std::vector<ErrorReport>{});
  std::vector<bool> newOrder;
  for (const std::string& command : commands)
    newOrder.push_back(XmlValue(TitlesOf(command).title, "boolean(/NewOrder)") == "true");
  EXPECT_EQ(newOrder, (std::vector<bool>{false, false, false, true}))
      << "only after a situation other than 9";
  const std::string log = ReadText(logPath_);
  EXPECT_EQ(Occurrences(log, "<PrevXML>"), 3u) << log;
  for (size_t i = 1; i < sent.size(); ++i) {
    const std::u16string previous = sent[i - 1].substr(layout.declaration.size());
    EXPECT_NE(log.find(Utf8(u"<PrevXML>" + previous + u"</PrevXML>")), std::string::npos)
        << "document " << i + 1 << " lacks its predecessor:\n"
        << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostLayouts,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_TestMode" : "_SenderThread");
                         });

}  // namespace
}  // namespace title_test
