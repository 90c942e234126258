/*
 * Checks parsing, serialization, error messages and line handling of the XML layer. Most parser
 * tests go through one of two helpers: one returns the serialized document without its
 * declaration, the other the message of a refused parse. Further tests feed the error collector
 * directly or through libxml2's generic error handler, and compare line joining against tables of
 * inputs. The tests for external and expanding entities share a fixture that puts a real file with
 * a known text on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/thread.h"
#include "standart/stdtypes/Exception.h"
#include "title/xml/Lines.h"
#include "title/xml/XmlDocument.h"
#include "title/xml/XmlEngine.h"

namespace {

constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Checks the declaration line and cuts it off, so that expected texts hold only what follows it.
std::string Body(const xml::DocPtr& doc) {
  const std::string text = xml::SerializeXml(doc.get());
  EXPECT_EQ(text.substr(0, kDecl.size()), kDecl);
  return text.substr(kDecl.size());
}

// A document that parses is recorded as a failure and gives an empty text. Only EXmlError is
// caught; another exception type ends the calling test.
std::string ParseMessage(std::string_view text) {
  try {
    xml::ParseXmlText(text);
  } catch (const EXmlError& e) {
    return e.Message();
  }
  ADD_FAILURE() << "parsed";
  return {};
}

struct ParseCase {
  std::string input;
  std::string body;  // serialization after the declaration line
};

TEST(XmlDocument, TextParseSettings) {
  // In the first case the blank inside b vanishes and leaves an empty element, while "x " keeps
  // its trailing space because its node holds other text too.
  const ParseCase cases[] = {
      // Blank-only text goes wherever it stands; other text and CDATA stay
      // (a blank CDATA section too).
      {"<a>\n  <b> </b>\n\t<c><![CDATA[ ]]></c> <d>x <e/>\r\n</d><f> <![CDATA[y]]> </f></a>",
       "<a><b/><c><![CDATA[ ]]></c><d>x <e/></d><f><![CDATA[y]]></f></a>\n"},
      // Read as characters whatever the declaration names; a BOM is skipped.
      {"\uFEFF<?xml version=\"1.0\" encoding=\"windows-1251\"?><a n=\"\u0431\u20ac\"/>",
       "<a n=\"\xD0\xB1\xE2\x82\xAC\"/>\n"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u00e9</a>", "<a>\xC3\xA9</a>\n"},
      // An internal entity is kept as a reference, not substituted.
      {"<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", "<!DOCTYPE a [\n<!ENTITY e \"v\">\n]>\n<a>&e;</a>\n"},
      // An external subset is named but never read.
      {"<!DOCTYPE a SYSTEM \"file:///nonexistent/orbvidt.dtd\"><a/>",
       "<!DOCTYPE a SYSTEM \"file:///nonexistent/orbvidt.dtd\">\n<a/>\n"},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Body(xml::ParseXmlText(c.input)), c.body);
  }
}

TEST(XmlDocument, BytesAreDecodedAsTheirDeclarationSays) {
  EXPECT_EQ(Body(xml::ParseXmlBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>")),
            "<a>\xC3\xA9</a>\n");
  EXPECT_EQ(Body(xml::ParseXmlBytes("<a>\xC3\xA9</a>")), "<a>\xC3\xA9</a>\n");
  EXPECT_EQ(Body(xml::ParseXmlBytes("\xEF\xBB\xBF<a>\xC3\xA9</a>")), "<a>\xC3\xA9</a>\n");
  // Without a declaration the bytes are read as UTF-8, where E9 opens a three-byte sequence that
  // "<" cannot continue.
  EXPECT_THROW(xml::ParseXmlBytes("<a>\xE9</a>"), EXmlError);
}

TEST(XmlDocument, EachTopLevelNodeOnItsOwnLine) {
  const xml::DocPtr doc = xml::ParseXmlText("<!--c--><a x=\"1\"><b>t</b></a><?pi d?>");
  EXPECT_EQ(xml::SerializeXml(doc.get()),
            std::string(kDecl) + "<!--c-->\n<a x=\"1\"><b>t</b></a>\n<?pi d?>\n");
  // A single node is written without the declaration and without a closing line break.
  EXPECT_EQ(xml::SerializeXmlNode(xmlDocGetRootElement(doc.get())), "<a x=\"1\"><b>t</b></a>");
}

TEST(XmlDocument, ErrorIsTheEngineMessageForThisParse) {
  const std::string first = ParseMessage("<a><b></a>");
  EXPECT_NE(first.find("mismatch"), std::string::npos) << first;
  const std::string second = ParseMessage("<a x=1/>");
  EXPECT_NE(second.find("AttValue"), std::string::npos) << second;
  // A message left over from the first parse would show up here as "mismatch".
  EXPECT_EQ(second.find("mismatch"), std::string::npos) << second;
  EXPECT_FALSE(ParseMessage("").empty());
}

class XmlDocumentSecurity : public ::testing::Test {
 protected:
  // A folder of its own: tests of this fixture run at once in other processes.
  void SetUp() override {
    std::random_device random;
    // create_directory returns false when the folder already exists, so a number that is taken
    // leads to another try.
    do {
      folder_ = std::filesystem::temp_directory_path() / ("orbvidt-secret-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(folder_));
    secretPath_ = folder_ / "secret.txt";
    std::ofstream(secretPath_) << "SECRET-CONTENT";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // "file:///tmp/x" or "file:///C:/Users/x": a drive letter takes a slash of its own.
  std::string FileUrl() const {
    const std::string path = secretPath_.generic_string();
    return "file://" + std::string(path.starts_with('/') ? "" : "/") + path;
  }

  std::filesystem::path folder_;
  std::filesystem::path secretPath_;
};

// The second document never refers to its entity, so the declaration alone has to be refused; the
// last one uses a parameter entity instead. The file does exist, so a message holding its text
// would show that it had been read.
TEST_F(XmlDocumentSecurity, ExternalEntitiesAreRefusedWithoutReading) {
  const std::string docs[] = {
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + FileUrl() + "\">]><a>&x;</a>",
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + FileUrl() + "\">]><a/>",
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"http://192.0.2.1/orbvidt\">]><a>&x;</a>",
      "<!DOCTYPE a [<!ENTITY x PUBLIC \"-//x//y\" \"http://192.0.2.1/x\">]><a>&x;</a>",
      "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + FileUrl() + "\"> %p;]><a/>",
  };
  for (const std::string& doc : docs) {
    const std::string message = ParseMessage(doc);
    EXPECT_NE(message.find("external entit"), std::string::npos) << message;
    EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
  }
}

TEST_F(XmlDocumentSecurity, ExponentialEntityExpansionFails) {
  std::string doc = "<!DOCTYPE a [<!ENTITY l0 \"lollollollollollollollollollol\">";
  // Each level refers ten times to the one below: l1 stands for 10 copies of l0, l2 for 100, and
  // l9 for 1,000,000,000. The parse has to stop long before the text is built.
  for (int i = 1; i <= 9; ++i) {
    doc += "<!ENTITY l" + std::string(1, char('0' + i)) + " \"";
    for (int k = 0; k < 10; ++k) doc += "&l" + std::string(1, char('0' + i - 1)) + ";";
    doc += "\">";
  }
  doc += "]><a>&l9;</a>";
  EXPECT_NE(ParseMessage(doc).find("entity"), std::string::npos);
}

// None of the 100000 elements is closed, so the parse must end in EXmlError with some message
// instead of exhausting the stack.
TEST(XmlDocument, ExcessiveNestingFailsCleanly) {
  std::string doc;
  for (int i = 0; i < 100000; ++i) doc += "<a>";
  EXPECT_FALSE(ParseMessage(doc).empty());
}

// Messages are collected per thread: two threads that parse at once each get
// the message of their own document.
TEST(XmlDocument, ConcurrentParsesKeepTheirOwnMessages) {
  // Each document's root name serves as its expected word and as the other thread's unexpected
  // one, so a swapped or mixed message is noticed. The loop stops at the first bad round, which
  // keeps a later good one from hiding it.
  auto run = [](std::string doc, std::string expected, std::string unexpected, bool& ok) {
    ok = true;
    for (int i = 0; i < 200 && ok; ++i) {
      const std::string message = ParseMessage(doc);
      ok = message.find(expected) != std::string::npos && message.find(unexpected) == std::string::npos;
    }
  };
  bool firstOk = false;
  bool secondOk = false;
  {
    platform::Thread first([&] { run("<first></wrong>", "first", "second", firstOk); });
    platform::Thread second([&] { run("<second></bad>", "second", "first", secondOk); });
  }
  EXPECT_TRUE(firstOk);
  EXPECT_TRUE(secondOk);
}

// The blank line adds no second space and the CR leaves no trace.
TEST(XmlErrorCollector, JoinsTrimmedLines) {
  xml::ErrorCollector c;
  EXPECT_EQ(c.Message(), "");
  c.Append("runtime error: file x line 2 ");
  c.Append("element value-of\n  \nUndefined variable\r\n");
  EXPECT_EQ(c.Message(), "runtime error: file x line 2 element value-of Undefined variable");
}

TEST(XmlErrorCollector, CaptureRoutesOnlyWhileAliveAndNests) {
  xml::ErrorCollector outer;
  xml::ErrorCollector inner;
  {
    xml::ErrorCapture a(outer);
    // Reports through libxml2's global handler and context, the pair that a capture redirects.
    // Once the inner capture is gone, messages must reach the outer collector again.
    xmlGenericError(xmlGenericErrorContext, "outer %d\n", 1);
    {
      xml::ErrorCapture b(inner);
      xmlGenericError(xmlGenericErrorContext, "inner %s\n", "two");
    }
    xmlGenericError(xmlGenericErrorContext, "outer again\n");
  }
  EXPECT_EQ(outer.Message(), "outer 1 outer again");
  EXPECT_EQ(inner.Message(), "inner two");
}

struct LinesCase {
  std::string in;
  std::string out;
};

TEST(JoinLinesCrLf, EveryLineEndsWithCrLf) {
  // CR LF counts as one break, a lone CR or LF as one each. In the last case CR CR LF is therefore
  // two breaks, which leaves an empty line between a and b.
  const LinesCase cases[] = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\n", "a\r\n"},
      {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc\r\n"},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(xml::JoinLinesCrLf(c.in), c.out);
  }
}

TEST(OnlyCrLfBreaks, TellsWhetherJoiningTheLinesChangesNothingButTheEnd) {
  // "a" is true although joining would add a CR LF, since the end does not count. CR CR LF is
  // false because its first CR has no LF of its own.
  const std::pair<std::string, bool> cases[] = {
      {"", true},     {"a", true},     {"a\r\nb\r\n", true}, {"\r\n\r\n", true}, {"a\n", false},
      {"a\r", false}, {"\n\r", false}, {"\r\r\n", false},    {"\r\n\n", false},  {"\na\r\n", false},
  };
  // PrintToString escapes the control characters, so a failing case can be told apart in the
  // output.
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(xml::OnlyCrLfBreaks(text), expected) << testing::PrintToString(text);
}

}  // namespace
