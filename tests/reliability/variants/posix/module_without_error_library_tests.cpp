// Without the error library, a host whose query raises: the sender's failure
// is logged with its code and text, and so is the failed report. The host's
// C++ exception reaches the module only where both share one C++ runtime
// (see tests/reliability/posix/host_exception_test.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "reliability/variants/without_error_library.h"

namespace reliability {
namespace {

TEST_P(WithoutErrorLibrary, AFailingHostQueryIsLoggedAndTheServiceGoesOn) {
  std::atomic<int> calls{0};
  host_.SetQueryHandler([&calls](const std::string&) -> std::string {
    if (calls++ == 0) throw std::runtime_error("host query channel down");
    return {};
  });
  Start(/*testMode=*/GetParam(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  const std::vector<std::string> commands = Commands(2);
  Stop();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(RecordValue(commands[1], "/Document/Order/item_name"), "second");
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Error 101: host query channel down\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error report 101 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
}

}  // namespace
}  // namespace reliability
