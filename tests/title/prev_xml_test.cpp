#include <gtest/gtest.h>

#include "standart/stdtypes/Exception.h"
#include "title/PrevXml.h"

namespace {

struct AttachCase {
  const char* name;
  std::u16string text;
  std::u16string expected;
};

TEST(AttachPrevXml, InsertsThePreviousDocumentAsTheThirdLine) {
  const AttachCase cases[] = {
      {"crlf", u"<?xml?>\r\n<a>\r\n<b/>\r\n</a>\r\n",
       u"<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"lone lf and cr", u"<?xml?>\n<a>\r<b/>\n</a>",
       u"<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"exactly two lines", u"<?xml?>\r\n<a/>", u"<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"two lines and a final break", u"<?xml?>\n<a/>\n", u"<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"empty lines count", u"\n\n<a/>", u"\r\n\r\n<PrevXML>P</PrevXML>\r\n<a/>\r\n"},
  };
  for (const AttachCase& c : cases) EXPECT_EQ(AttachPrevXml(c.text, u"P"), c.expected) << c.name;
}

TEST(AttachPrevXml, PreviousDocumentKeepsItsOwnLineBreaks) {
  EXPECT_EQ(AttachPrevXml(u"x\ny", u"<a>\n<b/>\r</a>\r\n"),
            u"x\r\ny\r\n<PrevXML><a>\n<b/>\r</a>\r\n</PrevXML>\r\n");
}

TEST(AttachPrevXml, FewerThanTwoLinesFails) {
  for (std::u16string text : {u"", u"<a/>", u"<a/>\r\n"}) EXPECT_THROW(AttachPrevXml(text, u"P"), EXmlError);
}

TEST(StripXmlDeclaration, RemovesOnlyTheFirstExactDeclaration) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>", u"\r\n<a/>"},
      {u"<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>\n<a/>", u"\n<a/>"},
      {u"<?xml version='1.0' encoding='utf-8'?>\n<a/>", u"<?xml version='1.0' encoding='utf-8'?>\n<a/>"},
      {u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>"},
      {u"<?xml version=\"1.0\"  encoding=\"utf-8\"?><a/>",
       u"<?xml version=\"1.0\"  encoding=\"utf-8\"?><a/>"},
      {u"<a><?xml version=\"1.0\" encoding=\"utf-8\"?><?xml version=\"1.0\" encoding=\"utf-8\"?></a>",
       u"<a><?xml version=\"1.0\" encoding=\"utf-8\"?></a>"},
      {u"<a/>", u"<a/>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripXmlDeclaration(text), expected);
}

}  // namespace
