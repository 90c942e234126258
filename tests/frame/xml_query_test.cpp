// SendXmlQuery through the test module: the TQ3Query document the host
// receives, the answer it gives, and the host strings around it.
#include <thread>

#include "ModuleFixture.h"
#include "platform/event.h"

namespace {

using XmlQueryTest = ModuleFixture;

// The module adds nothing between head, body and tail, so the expected documents can be put
// together and compared byte for byte.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query>";
const std::string kTail = "</TQ3Query>";

// The host's list is compared once after the loop, so a lost, doubled or reordered query fails as
// well as a changed one.
TEST_F(XmlQueryTest, TheQueryIsWrappedAndSentAsUtf8) {
  host::ServerInterfaceRef ref = Server();
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"<CMD a=\"1\"/>", "<CMD a=\"1\"/>"},
      // Directive-like text goes over as it stands.
      {u"%s%d%n%%", "%s%d%n%%"},
      {u"<T>\u00c4\u20ac\U0001F600</T>", "<T>\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80</T>"},
  };
  std::vector<std::string> expected;
  for (const auto& [xml, utf8] : cases) {
    Command(ref, u"query:" + xml);
    expected.push_back(kHead + utf8 + kTail);
  }
  EXPECT_EQ(host_.Queries(), expected);
}

TEST_F(XmlQueryTest, TheAnswerIsReadAndItsHostStringFreed) {
  host::ServerInterfaceRef ref = Server();
  const std::pair<std::string, std::u16string> cases[] = {
      {"", u""},
      {"<OK/>", u"<OK/>"},
      {"\xC3\xA4nswer", u"\u00e4nswer"},
      {std::string(5000, 'a'), std::u16string(5000, u'a')},
  };
  for (const auto& [answer, text] : cases) {
    // The handler stays with the host after this pass, so it owns a copy of the answer. The named
    // capture is needed because C++17 cannot capture a structured binding directly.
    host_.SetQueryHandler([answer = answer](const std::string&) { return answer; });
    EXPECT_EQ(Command(ref, u"query:<Q/>"), text);
    // Checked in each pass, so a string left behind is reported for the answer that caused it.
    EXPECT_EQ(host_.LiveHostStrings(), 0u);
  }
}

// The handler would answer "never", so an empty answer together with an empty list shows that it
// was not called.
TEST_F(XmlQueryTest, AHostWithoutTheQueryInterfaceGetsNothing) {
  host::ServerInterfaceRef ref = Server();
  host_.OfferQueryInterface(false);
  host_.SetQueryHandler([](const std::string&) { return std::string("never"); });
  EXPECT_EQ(Command(ref, u"query:<Q/>"), u"");
  EXPECT_TRUE(host_.Queries().empty());
}

TEST_F(XmlQueryTest, TheQueryInterfaceIsReleasedAfterEachQuery) {
  host::ServerInterfaceRef ref = Server();
  Command(ref, u"query:<Q/>");
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
  // The one reference left is the module's own hold on the services, which lasts until DoneDll.
  EXPECT_EQ(host_.ServicesRefs(), 1);
}

// Two events fix the order: the sender enters the host's handler, DoneDll runs while it waits
// there, and only then may the handler return. Without them DoneDll could run before or after the
// query.
TEST_F(XmlQueryTest, AQueryInFlightKeepsItsOwnReferenceAcrossDoneDll) {
  host::ServerInterfaceRef ref = Server();
  platform::ManualResetEvent inside;
  platform::ManualResetEvent proceed;
  // The events are captured by reference, so the sender has to be joined before they go out of
  // scope.
  host_.SetQueryHandler([&](const std::string&) {
    inside.Set();
    proceed.Wait(platform::kInfinite);
    return std::string("<late/>");
  });
  std::thread sender([&] { EXPECT_EQ(Command(ref, u"query:<Q/>"), u"<late/>"); });
  ASSERT_TRUE(inside.Wait(platform::kInfinite));
  module_->DoneDll();
  EXPECT_EQ(host_.ServicesRefs(), 1) << "the query in flight holds the services";
  proceed.Set();
  sender.join();
  // The last reference goes with the query, not with DoneDll.
  EXPECT_EQ(host_.ServicesRefs(), 0);
  // Without host services nothing more is sent.
  EXPECT_EQ(Command(ref, u"query:<Q/>"), u"");
  // Still one: the second command did not reach the handler. As proceed stays set, a call that did
  // would return at once instead of hanging.
  EXPECT_EQ(host_.Queries().size(), 1u);
}

}  // namespace
