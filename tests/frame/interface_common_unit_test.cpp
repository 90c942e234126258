// tInterfaceCommon on the frame library itself: error texts, and the
// registry's handling of an object whose last reference is going.
#include <gtest/gtest.h>

#include <thread>

#include "frame/InterfaceCommon.h"
#include "frame/Registry.h"
#include "platform/event.h"

namespace {

// An object whose error format is the test's.
class TFormatted : public tInterfaceCommon {
 public:
  explicit TFormatted(int32_t aNumber) : tInterfaceCommon(aNumber) {}
  std::u16string format;
  void ORB_STDCALL GetErrorMessageFormat(int32_t err, char16_t* Buffer, int32_t MaxLen) override {
    if (err != 77) return tInterfaceCommon::GetErrorMessageFormat(err, Buffer, MaxLen);
    const size_t n = std::min(format.size(), static_cast<size_t>(MaxLen - 1));
    std::copy_n(format.data(), n, Buffer);
    Buffer[n] = u'\0';
  }
};

// The format's "%s" directives take the five texts in turn; a format that
// does not match them is shown as it stands.
TEST(LastInterfaceErrorTextTest, FillsTextDirectivesOrShowsAFormatThatDoesNotMatch) {
  ComPtr<TFormatted> object(TInterfacedObject::Make<TFormatted>(1));
  struct Case {
    int32_t err;
    std::u16string format;  // for code 77
    std::u16string text;
  };
  const Case cases[] = {
      {3, u"", u"Version not supported by interface"},
      {13, u"", u"Bad interface parameters"},
      {12, u"", u""},
      {5, u"", u"Exception \"first\""},
      {77, u"%s|%s|%%|%s", u"first|second|%|"},
      {77, u"%s%s%s%s%s", u"firstsecond"},
      {77, u"%s|%d", u"%s|%d"},
      {77, u"%s%s%s%s%s%s", u"%s%s%s%s%s%s"},
      {77, u"%s 100%", u"%s 100%"},
  };
  object->SetLastErrorParam(0, u"first");
  object->SetLastErrorParam(1, u"second");
  for (const Case& c : cases) {
    object->format = c.format;
    EXPECT_EQ(object->LastInterfaceErrorText(c.err), c.text) << c.err;
  }
}

TEST(LastInterfaceErrorTextTest, AnEmptyParameterGivesTheBareFormat) {
  ComPtr<tInterfaceCommon> object(TInterfacedObject::Make<tInterfaceCommon>(1));
  EXPECT_EQ(object->LastInterfaceErrorText(5), u"Exception \"\"");
}

// Its destructor waits, so the test can look at the registry meanwhile.
class TSlowToDie : public tInterfaceCommon {
 public:
  TSlowToDie(int32_t aNumber, platform::ManualResetEvent& entered, platform::ManualResetEvent& proceed)
      : tInterfaceCommon(aNumber), entered_(entered), proceed_(proceed) {}
  ~TSlowToDie() override {
    entered_.Set();
    proceed_.Wait(platform::kInfinite);
  }

 private:
  platform::ManualResetEvent& entered_;
  platform::ManualResetEvent& proceed_;
};

TEST(RegistryTest, AnObjectBeingDestroyedIsNotHandedOutAgain) {
  platform::ManualResetEvent entered;
  platform::ManualResetEvent proceed;
  bool created = false;
  ComPtr<tInterfaceCommon> dying = frame::RegistryFindOrCreate(
      5, [&] { return TInterfacedObject::Make<TSlowToDie>(5, entered, proceed); }, created);
  ASSERT_TRUE(created);
  EXPECT_EQ(frame::RegistrySlotOf(dying.get()), 0);
  std::thread releaser([&] { dying.reset(); });
  ASSERT_TRUE(entered.Wait(platform::kInfinite));

  ComPtr<tInterfaceCommon> found = frame::RegistryFindOrCreate(
      5, [] { return TInterfacedObject::Make<tInterfaceCommon>(5); }, created);
  EXPECT_TRUE(created);
  proceed.Set();
  releaser.join();
  // The dying object still held slot 0 when the new one entered.
  EXPECT_EQ(frame::RegistrySlotOf(found.get()), 1);
  EXPECT_EQ(frame::RegistryLiveCount(), 1u);
}

}  // namespace
