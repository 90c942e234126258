// A host that offers no query interface, a host whose query method fails,
// and an error library that asks for the reported error to be raised: the
// host's calls return, the sender keeps going, no accepted document is lost.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"

namespace reliability {
namespace {

std::u16string Named(std::u16string_view order) {
  return Delivery(OrderDocument(u"11", u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"" +
                                           std::u16string(order) + u"\" seqNumber=\"1\"/>"));
}

const std::u16string kBroken = u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";

struct Report {
  int32_t code;
  std::string text;
  bool operator==(const Report&) const = default;
};
void PrintTo(const Report& r, std::ostream* os) { *os << r.code << " " << r.text; }

std::vector<Report> Reports() {
  std::vector<Report> out;
  for (int32_t i = 0; i < faults32_record_count(); ++i) {
    const faults32::RecordView record(faults32_record(i));
    out.push_back({record.Code(), record.ErrorMessage()});
  }
  return out;
}

class HostFaults : public ServiceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
  }
  bool TestMode() const { return GetParam(); }
};

// Both modes: in test mode the host's own thread processes, otherwise the
// sender thread does.
INSTANTIATE_TEST_SUITE_P(Modes, HostFaults, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

TEST_P(HostFaults, WithoutAQueryInterfaceDocumentsAreProcessedAndNothingIsSent) {
  host_.OfferQueryInterface(false);
  Start(TestMode(), /*logLevel=*/1);
  EXPECT_EQ(Deliver(Named(u"first")), 0);
  EXPECT_EQ(Deliver(Named(u"second")), 0);
  // Nothing reaches the host, so the log tells when both are done: the line
  // of a bare time stamp is written for every title command.
  EXPECT_TRUE(WaitUntil([this] { return TimeStampLines(LogText()) == 2; }));
  Stop();
  EXPECT_TRUE(host_.Queries().empty());
  EXPECT_EQ(Reports(), std::vector<Report>{});
  EXPECT_EQ(TimeStampLines(LogText()), 2u);
}

// The failing query ends that document: it is reported with 101 and does not
// become the previous document; the next one is sent.
TEST_P(HostFaults, AFailingQueryIsReportedAndTheNextDocumentIsSent) {
  std::atomic<int> calls{0};
  host_.SetQueryHandler([&calls](const std::string&) -> std::string {
    if (calls++ == 0) throw std::runtime_error("host query channel down");
    return {};
  });
  Start(TestMode(), /*logLevel=*/2);
  EXPECT_EQ(Deliver(Named(u"first")), 0);
  EXPECT_EQ(Deliver(Named(u"second")), 0);
  const std::vector<std::string> commands = Commands(2);
  Stop();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_TRUE(Contains(commands[1], "second"));
  EXPECT_EQ(Reports(), (std::vector<Report>{{101, "host query channel down"}}));
  EXPECT_FALSE(Contains(LogText(), "<PrevXML>")) << "the failed document is nobody's previous one";
}

// The library's raise ends in the module's own handler: logged, never seen by
// the host, and the service goes on.
TEST_P(HostFaults, AnErrorLibraryThatRaisesStopsNothing) {
  faults32_set_raise(1);
  faults32_set_error_text("raised by the library");
  std::atomic<int> calls{0};
  host_.SetQueryHandler([&calls](const std::string&) -> std::string {
    if (calls++ == 0) throw std::runtime_error("host query channel down");
    return {};
  });
  Start(TestMode(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(Named(u"first")), 0);
  EXPECT_EQ(Deliver(Delivery(kBroken)), 0);
  EXPECT_EQ(Deliver(Named(u"third")), 0);
  const std::vector<std::string> commands = Commands(2);
  Stop();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_TRUE(Contains(commands[1], "third"));
  ASSERT_EQ(Reports().size(), 2u);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "Error report 101 ended with: ORBERR(101):raised by the library")) << log;
  EXPECT_TRUE(Contains(log, "Error report 2433 ended with: ORBERR(2433):raised by the library")) << log;
}

}  // namespace
}  // namespace reliability
