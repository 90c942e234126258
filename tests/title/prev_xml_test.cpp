#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>

#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "title/PrevXml.h"

namespace {

struct AttachCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

TEST(AttachPrevXmlAsLine, InsertsThePreviousDocumentAsTheThirdLine) {
  const AttachCase cases[] = {
      {"crlf", u"<?xml?>\r\n<a>\r\n<b/>\r\n</a>\r\n",
       u"<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"lone lf and cr", u"<?xml?>\n<a>\r<b/>\n</a>",
       u"<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"exactly two lines", u"<?xml?>\r\n<a/>", u"<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"two lines and a final break", u"<?xml?>\n<a/>\n", u"<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"empty lines count", u"\n\n<a/>", u"\r\n\r\n<PrevXML>P</PrevXML>\r\n<a/>\r\n"},
  };
  for (const AttachCase& c : cases) EXPECT_EQ(AttachPrevXmlAsLine(c.text, u"P"), c.expected) << c.name;
}

TEST(AttachPrevXmlAsLine, PreviousDocumentKeepsItsOwnLineBreaks) {
  EXPECT_EQ(AttachPrevXmlAsLine(u"x\ny", u"<a>\n<b/>\r</a>\r\n"),
            u"x\r\ny\r\n<PrevXML><a>\n<b/>\r</a>\r\n</PrevXML>\r\n");
}

TEST(AttachPrevXmlAsLine, FewerThanTwoLinesGiveNothing) {
  for (std::u16string text : {u"", u"<a/>", u"<a/>\r\n"})
    EXPECT_EQ(AttachPrevXmlAsLine(text, u"P"), std::nullopt);
}

TEST(AttachPrevXmlInRoot, InsertsRightAfterTheRootStartTagAndChangesNothingElse) {
  const AttachCase cases[] = {
      {"one line", u"<?xml version=\"1.0\"?><a x=\"1\"><b/></a>",
       u"<?xml version=\"1.0\"?><a x=\"1\"><PrevXML>P</PrevXML><b/></a>"},
      {"empty root", u"<a x=\"1\"/>", u"<a x=\"1\"><PrevXML>P</PrevXML></a>"},
      {"empty root with a prefix, blanks and line ends",
       u"<?xml version='1.0'?>\n<p:a xmlns:p=\"u\"\n x='1' />\n",
       u"<?xml version='1.0'?>\n<p:a xmlns:p=\"u\"\n x='1' ><PrevXML>P</PrevXML></p:a>\n"},
      {"markup before the root and > in its values",
       u"<!-- <c> --><!DOCTYPE a [<!ENTITY e \"]>\">]><?pi <d>?>\r\n<a t=\"&gt;>\" u='&e;>'>x</a>",
       u"<!-- <c> --><!DOCTYPE a [<!ENTITY e \"]>\">]><?pi <d>?>\r\n<a t=\"&gt;>\" "
       u"u='&e;>'><PrevXML>P</PrevXML>x</a>"},
      {"characters beyond ASCII and a byte-order mark", u"\uFEFF<a n=\"\u00c4\u20ac\U0001F600\">\u00c4</a>",
       u"\uFEFF<a n=\"\u00c4\u20ac\U0001F600\"><PrevXML>P</PrevXML>\u00c4</a>"},
  };
  for (const AttachCase& c : cases) EXPECT_EQ(AttachPrevXmlInRoot(c.text, u"P"), c.expected) << c.name;
}

TEST(AttachPrevXmlInRoot, TextWithoutACompleteRootStartTagFails) {
  for (std::u16string text :
       {u"", u"<!-- only a comment -->", u"<a", u"<a b=\"1\"", u"<a b=\"1\" /", u"text"})
    EXPECT_THROW(AttachPrevXmlInRoot(text, u"P"), EXmlError) << platform::Utf16ToUtf8(text);
}

struct LayoutCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
  bool inRoot;
};

// Whatever the layout, the stylesheets find PrevXML as the root's first
// child; the line rule stays whenever it gives well-formed XML.
TEST(AttachPrevXml, TakesTheLineRuleWhenItFitsAndTheRootOtherwise) {
  const std::u16string decl = u"<?xml version=\"1.0\"?>";
  const std::u16string prev = u"\n<a Situation=\"9\"/>\n";
  const std::u16string element = u"<PrevXML>" + prev + u"</PrevXML>";
  const LayoutCase cases[] = {
      {"usual", decl + u"\n<a>\n<b/>\n</a>\n", decl + u"\r\n<a>\r\n" + element + u"\r\n<b/>\r\n</a>\r\n",
       false},
      {"start tag over two lines", u"<a\nx=\"1\">\n<b/>\n</a>",
       u"<a\r\nx=\"1\">\r\n" + element + u"\r\n<b/>\r\n</a>\r\n", false},
      {"one line", decl + u"<a><b/></a>", decl + u"<a>" + element + u"<b/></a>", true},
      {"root on the second line", decl + u"\n<a><b/></a>\n", decl + u"\n<a>" + element + u"<b/></a>\n", true},
      {"empty root on the second line", decl + u"\n<a/>", decl + u"\n<a>" + element + u"</a>", true},
      {"start tag over three lines", u"<a\nx=\"1\"\ny=\"2\">\n<b/>\n</a>",
       u"<a\nx=\"1\"\ny=\"2\">" + element + u"\n<b/>\n</a>", true},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TAttachedXml attached = AttachPrevXml(c.text, prev);
    EXPECT_EQ(attached.Text, c.expected);
    EXPECT_EQ(attached.InRoot, c.inRoot);
    ASSERT_TRUE(attached.Doc);
    const xmlNode* first = xmlFirstElementChild(xmlDocGetRootElement(attached.Doc.get()));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(first->name), "PrevXML");
  }
}

TEST(AttachPrevXml, APreviousDocumentThatFitsNowhereFails) {
  for (std::u16string text : {u"<?xml version=\"1.0\"?>\n<a>\n<b/>\n</a>\n", u"<a><b/></a>"})
    EXPECT_THROW(AttachPrevXml(text, u"\n<!DOCTYPE a>\n<a/>\n"), EXmlError);
}

TEST(StripXmlDeclaration, RemovesTheExactDeclarationThenAnyOtherThatStartsTheText) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>", u"\r\n<a/>"},
      {u"<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>\n<a/>", u"\n<a/>"},
      {u"<?xml version='1.0' encoding='utf-8'?>\n<a/>", u"\n<a/>"},
      {u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>", u"<a/>"},
      {u"<?xml version=\"1.0\"  encoding=\"utf-8\"?><a/>", u"<a/>"},
      {u"<?xml\tversion=\"1.0\" standalone=\"yes\"?>\n<a/>", u"\n<a/>"},
      {u"<a><?xml version=\"1.0\" encoding=\"utf-8\"?><?xml version=\"1.0\" encoding=\"utf-8\"?></a>",
       u"<a><?xml version=\"1.0\" encoding=\"utf-8\"?></a>"},
      {u"<?xml version='1.0'?><a><![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?>]]></a>",
       u"<a><![CDATA[]]></a>"},
      {u"<?xml-stylesheet href=\"s\"?><a/>", u"<?xml-stylesheet href=\"s\"?><a/>"},
      {u"<?xml version='1.0'", u"<?xml version='1.0'"},
      {u"<a/>", u"<a/>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripXmlDeclaration(text), expected);
}

}  // namespace
