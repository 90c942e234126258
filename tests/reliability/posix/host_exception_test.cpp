// A host whose query method raises a C++ exception. It reaches the module's
// handler only where host and module share one C++ runtime: a Windows DLL
// linked statically has its own, and an exception thrown by the host program
// cannot unwind through the module's frames there.
#include <gtest/gtest.h>

#include "reliability/host_faults.h"
#include "reliability/posix/failing_query.h"

namespace reliability {
namespace {

const std::u16string kBroken = u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";

// The failing query ends that document: it is reported with 101 and does not
// become the previous document; the next one is sent.
TEST_P(HostFaults, AFailingQueryIsReportedAndTheNextDocumentIsSent) {
  FailTheFirstQuery(host_);
  Start(TestMode(), /*logLevel=*/2);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Reports(), (std::vector<Report>{{101, "host query channel down"}}));
  EXPECT_FALSE(Contains(LogText(), "<PrevXML>")) << "the failed document is nobody's previous one";
}

// The library's raise ends in the module's own handler: logged, never seen by
// the host, and the service goes on.
TEST_P(HostFaults, AnErrorLibraryThatRaisesStopsNothing) {
  faults32_set_raise(1);
  faults32_set_error_text("raised by the library");
  FailTheFirstQuery(host_);
  Start(TestMode(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(Delivery(kBroken)), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"third")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "third"}));
  ASSERT_EQ(Reports().size(), 2u);
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, "Error report 101 ended with: ORBERR(101):raised by the library")) << log;
  EXPECT_TRUE(Contains(log, "Error report 2433 ended with: ORBERR(2433):raised by the library")) << log;
}

}  // namespace
}  // namespace reliability
