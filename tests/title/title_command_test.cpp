// The title command the host receives and the log lines each level writes,
// through the exports of the built module.
#include <gtest/gtest.h>

#include "orbvidt_version.h"
#include "support/xml_select.h"
#include "title/TitleCommand.h"
#include "title_service_fixture.h"

namespace title_test {
namespace {

// The line break is part of the constant: both titles are expected to start their root element on
// a new line after the declaration.
const std::string kTitleDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// True when each LF directly follows a CR and each CR directly precedes an LF. The bounds are
// tested first, so an LF at index 0 or a CR as the last byte returns false without reading outside
// the text; "a\r\nb" passes, "a\nb" does not.
bool OnlyCrLfBreaks(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

// Cuts the text at CR LF and drops the breaks. A final CR LF adds no empty line, so "a\r\nb\r\n"
// gives "a" and "b", and an empty text gives no lines. Without a further break, end is npos and
// substr takes the rest.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST_F(TitleService, QueryBytesForTheSmallestDocument) {
  Start(/*testMode=*/true, /*logLevel=*/0);
  Deliver(Delivery(u"<a Situation=\"1\" guid=\"g1\"/>"));
  // Compares the whole query byte for byte, so attribute order, the empty values for data the
  // document lacks, and the CR LF before each section's end all count.
  EXPECT_EQ(
      host_.Queries(),
      std::vector<std::string>{
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><TQ3Query><TQ3CMD CMD=\"XmlTransport\">"
          "<ORBVIDEO_SEND_TITLE><![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
          "<Start Situation=\"1\" RestCode=\"\" Time=\"\" UnitNum=\"\" "
          "UnitName=\"\"/>\r\n]]></ORBVIDEO_SEND_TITLE>"
          "<ORBVIDEO_ZAV_TITLE><![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
          "<Document item_code=\"1\" item_name=\"\" "
          "guid=\"g1\"><SysParams><rest_code/><unit_code/><server_name/>"
          "<transaction_time/><shift_date/><shift_num/></SysParams></Document>\r\n]]></ORBVIDEO_ZAV_TITLE>"
          "</TQ3CMD></TQ3Query>"});
}

TEST_F(TitleService, TitleCommandCarriesBothTitlesInCDataAsUtf8) {
  Start(/*testMode=*/false, /*logLevel=*/1);
  Deliver(
      Delivery(OrderDocument(u"1", u"g1",
                             u"<Station code=\"1\"/>\n<Waiter code=\"12\" name=\"\u0410\u043d\u043d\u0430\">"
                             u"<Role name=\"Cashier\"/></Waiter>")));
  // On a timeout the list stays empty, so the size assertion ends the test before queries[0] is
  // read.
  const std::vector<std::string> queries =
      host_.WaitForQueries(1, kNoHang) ? host_.Queries() : std::vector<std::string>{};
  ASSERT_EQ(queries.size(), 1u);
  const std::string command = CommandOf(queries[0]);  // the exact TQ3Query wrapper
  const Titles titles = TitlesOf(command);            // the exact command around the two texts
  EXPECT_TRUE(titles.title.starts_with(kTitleDeclaration + "<Start ")) << titles.title;
  EXPECT_TRUE(titles.record.starts_with(kTitleDeclaration + "<Document ")) << titles.record;
  for (const std::string* text : {&titles.title, &titles.record}) {
    EXPECT_TRUE(text->ends_with("\r\n"));
    EXPECT_TRUE(OnlyCrLfBreaks(*text)) << *text;
  }
  EXPECT_EQ(test_support::XmlSelect(titles.title, "/Start/@*[last()]"), R"( title_dll_version="1")")
      << "the version stamp is the root's last attribute: " << titles.title;
  EXPECT_NE(titles.record.find("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"), std::string::npos)
      << "non-ASCII travels as UTF-8: " << titles.record;
  // The log is read only after the service has stopped, when the sender thread can no longer be
  // adding to it.
  Stop();
  const std::string log = ReadText(logPath_);
  // At level 1 outside test mode both texts are logged back to back, title first, so their plain
  // concatenation must be found.
  EXPECT_NE(log.find(titles.title + titles.record), std::string::npos) << "the log shows what was sent";
}

TEST_F(TitleService, SituationWithoutStylesheetSendsAnEmptyTitleAndTheRecord) {
  Start(/*testMode=*/true, /*logLevel=*/0);
  Deliver(Delivery(OrderDocument(u"18", u"g1")));
  const std::vector<std::string> commands = Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(commands[0].starts_with(
      "<TQ3CMD "
      "CMD=\"XmlTransport\"><ORBVIDEO_SEND_TITLE><![CDATA[]]></ORBVIDEO_SEND_TITLE><ORBVIDEO_ZAV_TITLE>"
      "<![CDATA[" +
      kTitleDeclaration + "<Document "))
      << commands[0];
  EXPECT_EQ(test_support::XmlValue(TitlesOf(commands[0]).record, "count(//@title_dll_version)"), "0")
      << "no stamp in test mode";
}

// The command as the XML engine writes it: a CDATA section is split where
// its text holds "]]>", ends at a NUL, and every line break becomes CR LF.
TEST(BuildTitleCommand, WritesTheTextsAsTheEngineWritesCData) {
  const std::string head = "<TQ3CMD CMD=\"XmlTransport\"><ORBVIDEO_SEND_TITLE>";
  const std::string middle = "</ORBVIDEO_SEND_TITLE><ORBVIDEO_ZAV_TITLE>";
  const std::string tail = "</ORBVIDEO_ZAV_TITLE></TQ3CMD>";
  // Each row holds the two inputs, then the sections expected for them. "a]]>b" is cut after "]]":
  // one section ends with "a]]" and the next begins with ">b", while a lone "]]" stays whole. A
  // bare LF or CR becomes CR LF, but an existing CR LF is not doubled. The NUL inputs pass their
  // lengths, because a string built from the bare literal would already end at the NUL.
  const struct {
    std::string title, record, sendTitle, zavTitle;
  } cases[] = {
      {"", "", "<![CDATA[]]>", "<![CDATA[]]>"},
      {kTitleDeclaration + "<T a=\"\xD0\x96\"/>\r\n", "R\r\n",
       "<![CDATA[" + kTitleDeclaration + "<T a=\"\xD0\x96\"/>\r\n]]>", "<![CDATA[R\r\n]]>"},
      {"a]]>b", "]]>", "<![CDATA[a]]]]><![CDATA[>b]]>", "<![CDATA[]]]]><![CDATA[>]]>"},
      {"x]]>]]>", "]]", "<![CDATA[x]]]]><![CDATA[>]]]]><![CDATA[>]]>", "<![CDATA[]]]]>"},
      {"l1\nl2\rl3\r\n", "\r", "<![CDATA[l1\r\nl2\r\nl3\r\n]]>", "<![CDATA[\r\n]]>"},
      {std::string("a\0b", 3), std::string("\0", 1), "<![CDATA[a]]>", "<![CDATA[]]>"},
      {" \t t \r\n", "  ", "<![CDATA[ \t t \r\n]]>", "<![CDATA[  ]]>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildTitleCommand(c.title, c.record), head + c.sendTitle + middle + c.zavTitle + tail)
        << c.title;
  }
}

struct LogCase {
  bool testMode;
  int32_t level;
};

void PrintTo(const LogCase& c, std::ostream* os) {
  *os << (c.testMode ? "test mode" : "sender") << " level " << c.level;
}

// The time itself differs from run to run, so a line is compared by whether it has a stamp and by
// the text after it.
struct LogLine {
  bool stamped;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it to show the lines when the
// comparison fails.
void PrintTo(const LogLine& l, std::ostream* os) { *os << (l.stamped ? "[stamp] " : "") << l.text; }

class LogLevels : public TitleService, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LogLevels, WritesWhatTheLevelAllows) {
  const auto [testMode, level] = GetParam();
  const std::u16string payload = u"<a Situation=\"1\" guid=\"g1\"/>";
  Start(testMode, level);
  Deliver(Delivery(payload));
  const std::vector<std::string> commands = Commands(1);
  ASSERT_EQ(commands.size(), 1u);
  const Titles titles = TitlesOf(commands[0]);
  ASSERT_FALSE(titles.title.empty()) << "situation 1 always has a title";
  Stop();

  std::vector<LogLine> expected;
  auto add = [&](bool stamped, const std::string& text) { expected.push_back({stamped, text}); };
  auto addText = [&](const std::string& text) {
    for (const std::string& line : SplitCrLf(text)) add(false, line);
  };
  add(true, "Interface initialized ver 1 (" ORBVIDT_VERSION "), log level " + std::to_string(level));
  if (level >= 2) {
    add(true, "OnReceiveXml: " + Utf8(payload));
    add(false, Utf8(payload));
  }
  if (level >= 1) add(true, "");
  if (testMode ? level >= 256 : level >= 1) addText(titles.title);
  if (!testMode && level >= 1) addText(titles.record);
  if (level >= 256) add(false, "<Printing is complete>");
  add(true, "> Destroy");
  add(true, "< Destroy");

  std::vector<LogLine> actual;
  for (const std::string& line : LogLines()) actual.push_back({HasTimeStamp(line), WithoutTimeStamp(line)});
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevels,
                         ::testing::Values(LogCase{false, 0}, LogCase{false, 1}, LogCase{false, 2},
                                           LogCase{false, 256}, LogCase{true, 0}, LogCase{true, 1},
                                           LogCase{true, 2}, LogCase{true, 256}),
                         [](const auto& info) {
                           // GoogleTest needs unique names of letters, digits or underscores,
                           // hence for example "SenderLevel256".
                           return std::string(info.param.testMode ? "TestMode" : "Sender") + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace title_test
