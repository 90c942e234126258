// A process without the error library: the module's reports fail to bind,
// which it logs, and it goes on; a library that turns up later is bound by
// the next report.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/dynamic_library.h"
#include "service_fixture.h"

namespace reliability {
namespace {

const std::string kNotLoaded = "Library " + platform::LibraryFileName("faults32") + " not loaded. Windows error 126.";

std::u16string Good(std::u16string_view order) {
  return Delivery(OrderDocument(u"11", u"<Station code=\"1\" name=\"Hall cash 1\"/><Order orderName=\"" +
                                           std::u16string(order) + u"\" seqNumber=\"1\"/>"));
}

const std::u16string kBroken = std::u16string(kDeclaration) + u"\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>";

class WithoutErrorLibrary : public ServiceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // ctest runs every test in a process of its own; run together, a test
    // that loaded the library leaves it loaded.
    if (platform::IsLibraryLoaded(FAULTS32_LIBRARY)) GTEST_SKIP() << "the error library is loaded in this process";
    ServiceFixture::SetUp();
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, WithoutErrorLibrary, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

// Each failure is logged with its code and text, and so is the failed
// report; the service keeps taking documents.
TEST_P(WithoutErrorLibrary, FailuresAreLoggedAndTheServiceGoesOn) {
  std::atomic<int> calls{0};
  host_.SetQueryHandler([&calls](const std::string&) -> std::string {
    if (calls++ == 0) throw std::runtime_error("host query channel down");
    return {};
  });
  Start(/*testMode=*/GetParam(), /*logLevel=*/0);
  EXPECT_EQ(Deliver(Good(u"first")), 0);
  EXPECT_EQ(Deliver(kBroken), 0);
  EXPECT_EQ(Deliver(Good(u"third")), 0);
  const std::vector<std::string> commands = Commands(2);
  Stop();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_TRUE(Contains(commands[1], "third"));
  const std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Error 101: host query channel down\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error report 101 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error 2433: Exception processing XML: " + Utf8(kBroken) + "\r\n")) << log;
  EXPECT_TRUE(Contains(log, " Error report 2433 ended with: " + std::string(kNotLoaded) + "\r\n")) << log;
}

// Loaded by the host process after the first report, the library answers to
// its name and the next report reaches it.
TEST_F(ServiceFixture, ALibraryThatAppearsLaterIsBoundByTheNextReport) {
  if (platform::IsLibraryLoaded(FAULTS32_LIBRARY)) GTEST_SKIP() << "the error library is loaded in this process";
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

}  // namespace
}  // namespace reliability
