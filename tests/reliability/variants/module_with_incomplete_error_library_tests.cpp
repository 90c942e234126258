// A process whose error library lacks required entries: every report fails
// with the binding's message, which the module logs, no entry of the
// incomplete library is ever called, and the service goes on.
#include <gtest/gtest.h>

#include "platform/dynamic_library.h"
#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"

namespace reliability {
namespace {

const std::string kMissing =
    "The procedure entry point SetErrorCallback could not be located in the dynamic library " +
    platform::LibraryFileName("faults32") + ".";

TEST_F(ServiceFixture, ReportsFailWithTheBindingMessageAndTheServiceGoesOn) {
  faults32_reset();
  const std::u16string broken =
      std::u16string(kDeclaration) + u"\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";
  Start(/*testMode=*/true, /*logLevel=*/0);
  EXPECT_EQ(Deliver(broken), 0);
  EXPECT_EQ(Deliver(broken), 0);
  EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11"))), 0);
  EXPECT_EQ(Commands(1).size(), 1u);
  Stop();
  EXPECT_EQ(Occurrences(LogText(), " Error report 2433 ended with: " + std::string(kMissing) + "\r\n"), 2u)
      << LogText();
  EXPECT_EQ(faults32_need_count(), 0);
  EXPECT_EQ(faults32_record_count(), 0);
}

}  // namespace
}  // namespace reliability
