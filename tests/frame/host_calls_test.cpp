// System parameters, interface settings and host strings, read and written
// by the test module's object through the substitute host's services.
#include "ModuleFixture.h"
#include "platform/codepage.h"

namespace {

using HostCallsTest = ModuleFixture;

TEST_F(HostCallsTest, TextParametersLongerThan256BytesTakeASecondCall) {
  host::ServerInterfaceRef ref = Server();
  struct Case {
    size_t length;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, {"4 0 0 #P 256"}},
      {256, {"4 0 0 #P 256"}},
      {257, {"4 0 0 #P 256", "4 0 0 #P 257"}},
      {300, {"4 0 0 #P 256", "4 0 0 #P 300"}},
      {5000, {"4 0 0 #P 256", "4 0 0 #P 5000"}},
  };
  for (const Case& c : cases) {
    std::string value;
    for (size_t i = 0; i < c.length; ++i) value += static_cast<char>('a' + i % 26);
    host_.SetStrSysParameter("#P", value);
    host_.ClearCalls();
    EXPECT_EQ(platform::Utf16ToUtf8(Command(ref, u"strsys:#P")), value) << c.length;
    EXPECT_EQ(host_.Calls(), c.calls) << c.length;
  }
}

TEST_F(HostCallsTest, MissingParametersAndSettingsGiveTheDefault) {
  host::ServerInterfaceRef ref = Server();
  host_.SetIntSysParameter("#SYS#TestMode", 1);
  host_.SetIntSetting(1, 256);
  host_.SetStrSetting(0, "orbvidt.log");
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"intsys:#SYS#TestMode", u"1"},
      {u"intsys:#SYS#Missing", u"-1"},
      {u"strsys:#SYS#Missing", u"<default>"},
      {u"intset:1", u"256"},
      {u"intset:2", u"-1"},
      {u"strset:0", u"orbvidt.log"},
      {u"strset:3", u"<default>"},
  };
  for (const auto& [command, answer] : cases)
    EXPECT_EQ(Command(ref, command), answer) << platform::Utf16ToUtf8(command);
}

TEST_F(HostCallsTest, SettingsAreAskedForThisInterface) {
  host::ServerInterfaceRef ref = Server();
  host_.SetStrSetting(0, "x");
  host_.ClearCalls();
  Command(ref, u"intset:1");
  Command(ref, u"strset:0");
  EXPECT_EQ(host_.Calls(), (std::vector<std::string>{"5 1", "6 0 256"}));
  // The fixture's TearDown checks that the host saw a caller each time.
}

TEST_F(HostCallsTest, LengthsTheHostMisreportsAreClamped) {
  host::ServerInterfaceRef ref = Server();
  struct Case {
    size_t length;
    int32_t bias;
    int32_t repeatBias;
    std::string expected;
  };
  // The answer comes back as a NUL-terminated text, so bytes past the value
  // do not show; a read past a buffer would (run under ASan).
  const Case cases[] = {
      // 10 bytes reported as 510 twice: the 510-byte second buffer is all there is.
      {10, 500, 0, "abcdefghij"},
      // A negative length reads as empty.
      {10, -100, 0, ""},
      // 300 bytes, then 700 reported for the 300-byte buffer: 300 are taken.
      {300, 0, 400, std::string(300, 'x')},
      // 300 bytes reported as 301 twice: the 301-byte buffer.
      {300, 1, 0, std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    host_.SetStrSysParameter("#P", c.length == 10 ? "abcdefghij" : std::string(300, 'x'));
    host_.SetReportedLengthBias(c.bias, c.repeatBias);
    EXPECT_EQ(platform::Utf16ToUtf8(Command(ref, u"strsys:#P")), c.expected) << c.bias << "/" << c.repeatBias;
  }
}

TEST_F(HostCallsTest, HostStringsNeverOverrunAShortAllocation) {
  host::ServerInterfaceRef ref = Server();
  host_.SetAllocationShortfall(2);
  // Seven bytes asked, five given: five are written.
  EXPECT_EQ(ref.GetInterfaceInfo(host_, -6), "\xC3\xA9\xE2\x82\xAC");
}

}  // namespace
