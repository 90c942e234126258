// A process without the error library: the module's reports fail to bind,
// which it logs, and it goes on; a library that turns up later is bound by
// the next report.
#include <gtest/gtest.h>

#include "platform/dynamic_library.h"
#include "reliability/failing_query.h"
#include "support/host_failures.h"
#include "without_error_library.h"

namespace reliability {
namespace {

const std::u16string kBroken = std::u16string(kDeclaration) + u"\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";

INSTANTIATE_TEST_SUITE_P(Modes, WithoutErrorLibrary, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

// The failure is logged with its code and text, and so is the failed
// report; the service keeps taking documents.
TEST_P(WithoutErrorLibrary, FailuresAreLoggedAndTheServiceGoesOn) {
  Start(/*testMode=*/GetParam(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(kBroken), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"third")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "third"}));
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Error 2433: Exception processing XML: " + Utf8(kBroken) + "\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error report 2433 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
}

// Loaded by the host process after the first report, the library answers to
// its name and the next report reaches it.
TEST_F(ServiceFixture, ALibraryThatAppearsLaterIsBoundByTheNextReport) {
  if (platform::IsLibraryLoaded(FAULTS32_LIBRARY))
    GTEST_SKIP() << "the error library is loaded in this process";
  Start(/*testMode=*/true, /*logLevel=*/0);
  EXPECT_EQ(Deliver(kBroken), 0);
  platform::DynamicLibrary library = platform::DynamicLibrary::Load(FAULTS32_LIBRARY);
  ASSERT_TRUE(library) << library.Message();
  library.KeepLoaded();
  using CountFn = int32_t (*)();
  const auto records = reinterpret_cast<CountFn>(library.Symbol("faults32_record_count"));
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(Deliver(kBroken), 0);
  EXPECT_EQ(records(), 1);
  Stop();
  EXPECT_EQ(Occurrences(LogText(), "ended with: "), 1u) << LogText();
}

// A host whose query raises: the sender's failure is logged with its code
// and text, and so is the failed report.
TEST_P(WithoutErrorLibrary, AFailingHostQueryIsLoggedAndTheServiceGoesOn) {
  FailTheFirstQuery(host_);
  Start(/*testMode=*/GetParam(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"first")), 0);
  EXPECT_EQ(Deliver(NewOrderNamed(u"second")), 0);
  EXPECT_EQ(SentOrders(2), (std::vector<std::string>{"first", "second"}));
  const std::string log = LogText();
  EXPECT_TRUE(
      Contains(log, " Error 101: " + test_support::FailureOfHostCode("host query channel down") + "\r\n"))
      << log;
  EXPECT_TRUE(Contains(log, " Error report 101 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
}

}  // namespace
}  // namespace reliability
