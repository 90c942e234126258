// The receiving filter, through the exports of the built module: which
// deliveries become title commands, which are ignored, which are reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/codepage.h"
#include "title_service_fixture.h"

namespace title_test {
namespace {

// Accepted means one title command and no report, ignored means neither, and reported means one
// error report and no command.
enum class Outcome { kAccepted, kIgnored, kReported };

// One delivery and what must become of it; the name also becomes part of the test's name.
struct FilterCase {
  const char* name;
  std::u16string delivery;
  Outcome outcome;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Adds just the declaration, so a case can spell out the whole command element and get any part of
// it wrong.
std::u16string Wrapped(std::u16string_view root) {
  return std::u16string(kDeclaration) + u"\n" + std::u16string(root);
}

// Uses situation 1, which the filter lets through, so a case built on it is decided by its
// wrapper.
const std::u16string kDoc = u"<a Situation=\"1\" guid=\"g\">\n<Station code=\"1\"/>\n</a>";

// The filter looks for the words CUST_DISP and XmlTransport before it parses. That is why the
// "<broken" delivery without CUST_DISP is ignored, while the unfinished one containing both words
// is reported. Cases with another or no CMD carry XmlTransport in the payload's name attribute, so
// they pass the word search and the parsed attribute decides.
std::vector<FilterCase> FilterCases() {
  // Situations are compared as numbers: "+017" is dropped like "17", while "17x" is not a number
  // and passes, as does a missing one. Two CDATA sections are reported even though their joined
  // text would be well-formed.
  return {
      {"accepted", Delivery(kDoc), Outcome::kAccepted},
      {"command in other letter case",
       Wrapped(
           u"<TQ3CMD CMD=\"xmltransport\"><CUST_DISP><![CDATA[<a Situation=\"1\" name=\"XmlTransport\"/>]]>"
           u"</CUST_DISP></TQ3CMD>"),
       Outcome::kAccepted},
      {"no CUST_DISP word, not parsed", Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><broken"), Outcome::kIgnored},
      {"no XmlTransport word",
       Wrapped(u"<TQ3CMD CMD=\"Other\"><CUST_DISP><![CDATA[" + kDoc + u"]]></CUST_DISP></TQ3CMD>"),
       Outcome::kIgnored},
      {"another command",
       Wrapped(u"<TQ3CMD CMD=\"Other\"><CUST_DISP><![CDATA[<a Situation=\"1\" name=\"XmlTransport\"/>]]>"
               u"</CUST_DISP></TQ3CMD>"),
       Outcome::kIgnored},
      {"root without CMD",
       Wrapped(
           u"<TQ3CMD><CUST_DISP><![CDATA[<a Situation=\"1\" name=\"XmlTransport\"/>]]></CUST_DISP></TQ3CMD>"),
       Outcome::kReported},
      {"CUST_DISP missing", Wrapped(u"<TQ3CMD CMD=\"XmlTransport\" note=\"CUST_DISP\"><OTHER/></TQ3CMD>"),
       Outcome::kIgnored},
      {"CUST_DISP not a child of the root",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><X><CUST_DISP><![CDATA[" + kDoc +
               u"]]></CUST_DISP></X></TQ3CMD>"),
       Outcome::kIgnored},
      {"CUST_DISP empty", Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP/></TQ3CMD>"), Outcome::kIgnored},
      {"CUST_DISP whitespace",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP> \r\n\t </CUST_DISP></TQ3CMD>"), Outcome::kIgnored},
      {"CUST_DISP blank CDATA",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[ \r\n\t ]]></CUST_DISP></TQ3CMD>"),
       Outcome::kIgnored},
      {"escaped text",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>&lt;a Situation=\"1\"/&gt;</CUST_DISP></TQ3CMD>"),
       Outcome::kAccepted},
      {"two CDATA sections",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[<a Situation=\"1\">]]><![CDATA[</a>]]>"
               u"</CUST_DISP></TQ3CMD>"),
       Outcome::kReported},
      {"element child",
       Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><a Situation=\"1\"/></CUST_DISP></TQ3CMD>"),
       Outcome::kReported},
      {"delivery not well-formed", Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>"), Outcome::kReported},
      {"payload not well-formed",
       Wrapped(
           u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[<a Situation=\"1\">]]></CUST_DISP></TQ3CMD>"),
       Outcome::kReported},
      {"situation 2 dropped", Delivery(u"<a Situation=\"2\"/>"), Outcome::kIgnored},
      {"situation 17 dropped", Delivery(u"<a Situation=\"17\"/>"), Outcome::kIgnored},
      {"situation +017 dropped", Delivery(u"<a Situation=\"+017\"/>"), Outcome::kIgnored},
      {"situation 0", Delivery(u"<a Situation=\"0\"/>"), Outcome::kAccepted},
      {"situation missing", Delivery(u"<a/>"), Outcome::kAccepted},
      {"situation not a number", Delivery(u"<a Situation=\"17x\"/>"), Outcome::kAccepted},
      {"declared utf-16",
       u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" +
           kDoc + u"]]></CUST_DISP></TQ3CMD>",
       Outcome::kAccepted},
  };
}

// Joins the service fixture with the case parameter and adds nothing of its own.
class ReceiveFilter : public TitleService, public ::testing::WithParamInterface<FilterCase> {};

// Test mode processes before OnReceiveXml returns, so the outcome is complete
// when Deliver returns.
TEST_P(ReceiveFilter, AcceptsIgnoresOrReports) {
  const FilterCase& c = GetParam();
  Start(/*testMode=*/true, /*logLevel=*/2);
  Deliver(c.delivery);
  // Read once, after the delivery, and used both for the receipt line and for the trace of an
  // error.
  const std::vector<std::string> log = LogLines();
  const bool received = std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return WithoutTimeStamp(line).starts_with("OnReceiveXml: ");
  });
  // Checks the exact number of commands, so a delivery that produced two would fail as well.
  EXPECT_EQ(host_.Queries().size(), c.outcome == Outcome::kAccepted ? 1u : 0u);
  EXPECT_EQ(received, c.outcome == Outcome::kAccepted);
  if (c.outcome == Outcome::kReported) {
    // The report quotes the whole delivery in the ANSI code page and is cut to 255 bytes, prefix
    // included. The prefix takes 26, which leaves 229 for the delivery; a shorter text stays
    // whole.
    const std::string text = "Exception processing XML: " + platform::Utf16ToAnsi(c.delivery);
    EXPECT_EQ(ErrorReports(), (std::vector<ErrorReport>{{2433, text.substr(0, 255)}}));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return WithoutTimeStamp(line).starts_with("Error 2433: Exception processing XML: <?xml");
    })) << "the report leaves a trace in the log";
  } else {
    // Holds for ignored deliveries too: dropping one must not raise a report.
    EXPECT_EQ(ErrorReports(), std::vector<ErrorReport>{});
  }
}

// Test names may contain only letters, digits and underscores, so everything else is replaced:
// "situation +017 dropped" becomes "situation__017_dropped". Case names must still differ after
// that, because GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Deliveries, ReceiveFilter, ::testing::ValuesIn(FilterCases()), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
});

TEST_F(TitleService, EscapedTextAndCDataGiveTheSamePayload) {
  Start(/*testMode=*/true, /*logLevel=*/2);
  Deliver(
      Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[<a Situation=\"1\" n=\"x &amp; y\"/>]]>"
              u"</CUST_DISP></TQ3CMD>"));
  // Parsing the delivery undoes one level of escaping, so the ampersand is escaped twice here to
  // leave the same "&amp;" that CDATA carries literally.
  Deliver(
      Wrapped(u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>&lt;a Situation=\"1\" n=\"x &amp;amp; y\"/&gt;"
              u"</CUST_DISP></TQ3CMD>"));
  std::vector<std::string> received;
  for (const std::string& line : LogLines())
    if (WithoutTimeStamp(line).starts_with("OnReceiveXml: ")) received.push_back(WithoutTimeStamp(line));
  const std::string expected = "OnReceiveXml: <a Situation=\"1\" n=\"x &amp; y\"/>";
  // Comparing the whole list also proves that each delivery was logged exactly once.
  EXPECT_EQ(received, (std::vector<std::string>{expected, expected}));
}

// The module makes the UTF-8 bytes itself, so a declaration naming another
// encoding must not change how the characters are read.
TEST_F(TitleService, DeliveryIsReadAsItsCharactersWhateverItsDeclarationSays) {
  Start(/*testMode=*/true, /*logLevel=*/2);
  // Four Cyrillic letters, two bytes each in UTF-8. Read as windows-1251, those eight bytes would
  // turn into eight other characters.
  const std::u16string payload = u"<a Situation=\"1\" name=\"\u0411\u043e\u0440\u0449\"/>";
  Deliver(
      u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<TQ3CMD "
      u"CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" +
      payload + u"]]></CUST_DISP></TQ3CMD>");
  const std::string log = ReadText(logPath_);
  // Looks for the payload's UTF-8 bytes, so a misread letter makes the search fail; the log is
  // printed to show what came instead.
  EXPECT_NE(log.find("OnReceiveXml: " + Utf8(payload)), std::string::npos) << log;
  EXPECT_EQ(host_.Queries().size(), 1u);
}

}  // namespace
}  // namespace title_test
