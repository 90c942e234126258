// Without the error library, a host whose query raises: the sender's failure
// is logged with its code and text, and so is the failed report. The host's
// C++ exception reaches the module only where both share one C++ runtime
// (see tests/reliability/posix/host_exception_test.cpp).
#include <gtest/gtest.h>

#include "reliability/posix/failing_query.h"
#include "reliability/variants/without_error_library.h"

namespace reliability {
namespace {

TEST_P(WithoutErrorLibrary, AFailingHostQueryIsLoggedAndTheServiceGoesOn) {
  FailTheFirstQuery(host_);
  Start(/*testMode=*/GetParam(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "second"}));
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Error 101: host query channel down\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error report 101 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
}

}  // namespace
}  // namespace reliability
