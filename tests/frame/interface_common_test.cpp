// The base class's answers to the host, through the test module's object.
#include <filesystem>
#include <optional>

#include "ModuleFixture.h"
#include "frame/TQ3Contract.h"

namespace {

using InterfaceCommonTest = ModuleFixture;

TEST_F(InterfaceCommonTest, GetInterfaceInfo) {
  host::ServerInterfaceRef ref = Server(7);
  // The answer to -4 is the bare file name, so the directory is dropped from the path before
  // comparing.
  const std::string moduleFile = std::filesystem::path(FRAME_TEST_MODULE).filename().string();
  struct Case {
    int32_t param;
    std::optional<std::string> text;  // nullopt: Info left nil
  };
  const Case cases[] = {
      {-1, "1"},
      {-2, "Frame test about"},
      {-3, "22"},
      {-4, moduleFile},
      {-5, "0"},
      // Three characters outside ASCII reach the host as their seven UTF-8 bytes.
      {-6, "\xC3\xA9\xE2\x82\xAC\xC3\xBC"},
      {-7, "7"},
      {-8, std::nullopt},
      {0, std::nullopt},
      {5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ref.GetInterfaceInfo(host_, c.param), c.text) << c.param;
  // A null target has nothing to receive the text; the check is that the call returns.
  ref->GetInterfaceInfo(-1, nullptr);
}

TEST_F(InterfaceCommonTest, GetErrorMessageFormatWritesAtMostCapacity) {
  host::ServerInterfaceRef ref = Server();
  struct Case {
    int32_t err;
    int32_t maxLen;
    std::u16string text;
  };
  // The capacity includes the terminator. The text has 14 characters, so 15 holds all of it, 14
  // loses the closing quote, 4 leaves "Exc" and 1 leaves just the terminator. At 0 or below,
  // nothing is written.
  const Case cases[] = {
      {5, 1024, u"Exception \"%s\""},
      {5, 15, u"Exception \"%s\""},
      {5, 14, u"Exception \"%s"},
      {5, 4, u"Exc"},
      {5, 1, u""},
      {5, 0, u"<untouched>"},
      {5, -3, u"<untouched>"},
      {3, 100, u""},
      {0, 100, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ref.ErrorMessageFormat(c.err, c.maxLen), c.text) << c.err << "/" << c.maxLen;
  ref->GetErrorMessageFormat(5, nullptr, 100);
}

TEST_F(InterfaceCommonTest, DefaultAnswers) {
  host::ServerInterfaceRef ref = Server();
  iTQ3ServerInterface* i = ref.get();
  tInterfaceEventInfo event{};
  tInterfaceCheckInfo check{};
  tInterfacePrintInfo print{};
  tInterfacePayTransaction pay{};
  tInterfaceCashShiftInfo cashShift{};
  tInterfaceCommonShiftInfo commonShift{};
  tInterfaceOpInfo op{};
  void* addInfo = nullptr;
  // The value 7 is neither false nor true, so any write to the flag would be noticed.
  uint8_t allow = 7;
  EXPECT_EQ(i->CheckTransaction(&check), 2);
  EXPECT_EQ(i->OnPrintDocument(&print), 2);
  EXPECT_EQ(i->PayTransaction(&pay), 2);
  EXPECT_EQ(i->CloseCashShift(&cashShift), 2);
  EXPECT_EQ(i->CloseCommonShift(&commonShift), 2);
  EXPECT_EQ(i->GetCardEventInfo(1, nullptr, &event), 2);
  EXPECT_EQ(i->GetCardAddInfo(1, 2, nullptr, &addInfo), 2);
  EXPECT_EQ(i->SetInterfaceInfo(1, nullptr), 2);
  // These two answer 0 where the calls above answer 2, so a derived class that does not override
  // them reports success.
  EXPECT_EQ(i->SetCardAddInfo(1, 2, nullptr, nullptr), 0);
  EXPECT_EQ(i->OnDoOperation(&op, &allow), 0);
  EXPECT_EQ(allow, 7);
  EXPECT_EQ(i->TimerPeriod(), 0u);
  i->TimerProc();
  i->OnError(nullptr);
  i->OnSaveObject(nullptr);
  EXPECT_EQ(ref.LastErrorParams(), (std::array<std::u16string, 5>{}));
}

TEST_F(InterfaceCommonTest, AFailureBecomesResult5WithItsMessage) {
  host::ServerInterfaceRef ref = Server();
  // The exception does not cross the interface: it turns into result 5, and its message becomes
  // the first error parameter, which fills the %s of that result's format.
  EXPECT_EQ(ref.OnReceiveXml(u"throw:disk on fire"), 5);
  EXPECT_EQ(ref.LastErrorParams()[0], u"disk on fire");
  EXPECT_EQ(ref.OnReceiveXml(u"unknown"), 2);
}

TEST_F(InterfaceCommonTest, TheSecondInterfaceSharesTheObjectsCount) {
  host::ServerInterfaceRef ref = Server();
  void* client = nullptr;
  ASSERT_EQ(ref->QueryInterface(IID_iTQ3XMLClient, &client), 0);
  auto* xml = static_cast<iTQ3XMLClient*>(client);
  void* back = nullptr;
  ASSERT_EQ(xml->QueryInterface(IID_iTQ3ServerInterface, &back), 0);
  // Asking the second interface for the first must lead back to the same pointer, so the host can
  // compare addresses.
  EXPECT_EQ(back, ref.get());
  // The query added a reference of its own, which has to be returned or the final count would not
  // reach zero.
  static_cast<iTQ3ServerInterface*>(back)->Release();
  // The host's reference goes first; the client reference keeps the object.
  ref.Release();
  EXPECT_EQ(xml->OnReceiveXml(u"intsys:#SYS#CheckDBVersion"), 0);
  void* common = nullptr;
  ASSERT_EQ(xml->QueryInterface(IID_iTQ3CommonInterface, &common), 0);
  tErrorParams params = {};
  static_cast<iTQ3CommonInterface*>(common)->GetLastErrorParams(&params);
  // The command's answer travels in the second error parameter, while the first carries a
  // failure's message.
  EXPECT_EQ(std::u16string(params[1]), u"89");
  static_cast<iTQ3CommonInterface*>(common)->Release();
  // Counting through: the host's reference and xml make two, back makes three and is dropped, ref
  // goes and leaves one, common comes and goes, and this last release reaches 0.
  EXPECT_EQ(xml->Release(), 0u);

  host::ServerInterfaceRef fresh = Server();
  void* none = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(fresh->QueryInterface(IID_iTQ3ClientInterface, &none), kE_NOINTERFACE);
  // A refused query clears the pointer instead of leaving the marker in it.
  EXPECT_EQ(none, nullptr);
}

}  // namespace
