/*
 * Checks how a previous document is put into the next one as its PrevXML element, and how its
 * declaration is removed beforehand. Text can be joined by a line rule, which inserts after the
 * second line, or by a root rule, which inserts after the root's start tag; AttachPrevXml chooses
 * between them. A third way joins parsed trees and has to give the same result as the line rule.
 * The cases are tables of input and exact output, so even a changed line break fails.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>

#include "standart/stdtypes/Exception.h"
#include "title/PrevXml.h"
#include "title/xml/XmlDocument.h"

namespace {

// The name only labels a failure. Text and expected are compared whole, so the part of the
// document around the insertion is checked too.
struct AttachCase {
  const char* name;
  std::string text;
  std::string expected;
};

// CR LF, LF and a lone CR each end a line, and all come out as CR LF, also after the last line. A
// final break opens no further line: "<?xml?>\n<a/>\n" has two lines, so PrevXML is appended at
// the end. Empty lines do count, so "\n\n<a/>" gets it before the root.
TEST(AttachPrevXmlAsLine, InsertsThePreviousDocumentAsTheThirdLine) {
  const AttachCase cases[] = {
      {"crlf", "<?xml?>\r\n<a>\r\n<b/>\r\n</a>\r\n",
       "<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"lone lf and cr", "<?xml?>\n<a>\r<b/>\n</a>",
       "<?xml?>\r\n<a>\r\n<PrevXML>P</PrevXML>\r\n<b/>\r\n</a>\r\n"},
      {"exactly two lines", "<?xml?>\r\n<a/>", "<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"two lines and a final break", "<?xml?>\n<a/>\n", "<?xml?>\r\n<a/>\r\n<PrevXML>P</PrevXML>\r\n"},
      {"empty lines count", "\n\n<a/>", "\r\n\r\n<PrevXML>P</PrevXML>\r\n<a/>\r\n"},
  };
  for (const AttachCase& c : cases) EXPECT_EQ(AttachPrevXmlAsLine(c.text, "P"), c.expected) << c.name;
}

// Only the receiving document's line breaks are rewritten. The inserted text passes through with
// its LF, CR and CR LF mixed as they were.
TEST(AttachPrevXmlAsLine, PreviousDocumentKeepsItsOwnLineBreaks) {
  EXPECT_EQ(AttachPrevXmlAsLine("x\ny", "<a>\n<b/>\r</a>\r\n"),
            "x\r\ny\r\n<PrevXML><a>\n<b/>\r</a>\r\n</PrevXML>\r\n");
}

// The text "<a/>\r\n" is still one line in spite of its break. The result is an empty optional and
// not an exception, which leaves room to try the root rule.
TEST(AttachPrevXmlAsLine, FewerThanTwoLinesGiveNothing) {
  for (std::string text : {"", "<a/>", "<a/>\r\n"}) EXPECT_EQ(AttachPrevXmlAsLine(text, "P"), std::nullopt);
}

// Unlike the line rule, this one keeps every line break. An empty root has to be opened: the slash
// goes, blanks before it stay, and an end tag with the full prefixed name is added, as in
// "</p:a>". A '>' inside a comment, a quoted entity value, a processing instruction or an
// attribute value must not be taken for the end of the start tag.
TEST(AttachPrevXmlInRoot, InsertsRightAfterTheRootStartTagAndChangesNothingElse) {
  const AttachCase cases[] = {
      {"one line", "<?xml version=\"1.0\"?><a x=\"1\"><b/></a>",
       "<?xml version=\"1.0\"?><a x=\"1\"><PrevXML>P</PrevXML><b/></a>"},
      {"empty root", "<a x=\"1\"/>", "<a x=\"1\"><PrevXML>P</PrevXML></a>"},
      {"empty root with a prefix, blanks and line ends",
       "<?xml version='1.0'?>\n<p:a xmlns:p=\"u\"\n x='1' />\n",
       "<?xml version='1.0'?>\n<p:a xmlns:p=\"u\"\n x='1' ><PrevXML>P</PrevXML></p:a>\n"},
      {"markup before the root and > in its values",
       "<!-- <c> --><!DOCTYPE a [<!ENTITY e \"]>\">]><?pi <d>?>\r\n<a t=\"&gt;>\" u='&e;>'>x</a>",
       "<!-- <c> --><!DOCTYPE a [<!ENTITY e \"]>\">]><?pi <d>?>\r\n<a t=\"&gt;>\" "
       "u='&e;>'><PrevXML>P</PrevXML>x</a>"},
      {"characters beyond ASCII and a byte-order mark", "\uFEFF<a n=\"\u00c4\u20ac\U0001F600\">\u00c4</a>",
       "\uFEFF<a n=\"\u00c4\u20ac\U0001F600\"><PrevXML>P</PrevXML>\u00c4</a>"},
  };
  for (const AttachCase& c : cases) EXPECT_EQ(AttachPrevXmlInRoot(c.text, "P"), c.expected) << c.name;
}

// No rule is left to try after this one, so it throws where the line rule returns nothing. The
// texts stop at different points: before any root, inside the name, after an attribute and after
// the slash.
TEST(AttachPrevXmlInRoot, TextWithoutACompleteRootStartTagFails) {
  for (std::string text : {"", "<!-- only a comment -->", "<a", "<a b=\"1\"", "<a b=\"1\" /", "text"})
    EXPECT_THROW(AttachPrevXmlInRoot(text, "P"), EXmlError) << text;
}

// InRoot tells which rule was used, so a case also fails when the right text came by the wrong
// way.
struct LayoutCase {
  const char* name;
  std::string text;
  std::string expected;
  bool inRoot;
};

// Whatever the layout, the stylesheets find PrevXML as the root's first
// child; the line rule stays whenever it gives well-formed XML.
TEST(AttachPrevXml, TakesTheLineRuleWhenItFitsAndTheRootOtherwise) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  // Begins and ends with a line break, like a document whose declaration has been cut from its
  // first line.
  const std::string prev = "\n<a Situation=\"9\"/>\n";
  const std::string element = "<PrevXML>" + prev + "</PrevXML>";
  // With the root complete on the second line, a third line would come after "</a>", outside the
  // root; with a start tag over three lines it would fall inside the tag. Both are ill-formed, so
  // the root rule takes over. The breaks show the choice: CR LF after the line rule, the original
  // LF after the root rule.
  const LayoutCase cases[] = {
      {"usual", decl + "\n<a>\n<b/>\n</a>\n", decl + "\r\n<a>\r\n" + element + "\r\n<b/>\r\n</a>\r\n", false},
      {"start tag over two lines", "<a\nx=\"1\">\n<b/>\n</a>",
       "<a\r\nx=\"1\">\r\n" + element + "\r\n<b/>\r\n</a>\r\n", false},
      {"one line", decl + "<a><b/></a>", decl + "<a>" + element + "<b/></a>", true},
      {"root on the second line", decl + "\n<a><b/></a>\n", decl + "\n<a>" + element + "<b/></a>\n", true},
      {"empty root on the second line", decl + "\n<a/>", decl + "\n<a>" + element + "</a>", true},
      {"start tag over three lines", "<a\nx=\"1\"\ny=\"2\">\n<b/>\n</a>",
       "<a\nx=\"1\"\ny=\"2\">" + element + "\n<b/>\n</a>", true},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TAttachedXml attached = AttachPrevXml(c.text, prev);
    EXPECT_EQ(attached.Text, c.expected);
    EXPECT_EQ(attached.InRoot, c.inRoot);
    // Stops the test here when there is no tree, since the next line uses it.
    ASSERT_TRUE(attached.Doc);
    // Asks for the first element, not the first node, because the line rule leaves a line break as
    // text before PrevXML.
    const xmlNode* first = xmlFirstElementChild(xmlDocGetRootElement(attached.Doc.get()));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(first->name), "PrevXML");
  }
}

// XML allows no document type declaration inside an element, so neither rule can succeed. The
// first text has a layout the line rule accepts, the second needs the root rule; both must end in
// the exception.
TEST(AttachPrevXml, APreviousDocumentThatFitsNowhereFails) {
  for (std::string text : {"<?xml version=\"1.0\"?>\n<a>\n<b/>\n</a>\n", "<a><b/></a>"})
    EXPECT_THROW(AttachPrevXml(text, "\n<!DOCTYPE a>\n<a/>\n"), EXmlError);
}

// Two removals follow each other. The usual declaration goes wherever it first stands, in any
// letter case, even inside CDATA; then a declaration of any form goes if it starts the text. One
// text can lose both, as the CDATA case does. A byte-order mark goes only along with a declaration
// right after it. An unfinished declaration and "<?xml-stylesheet" stay.
TEST(StripXmlDeclaration, RemovesTheExactDeclarationThenAnyOtherThatStartsTheTextWithItsMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>", "\r\n<a/>"},
      {"<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>\n<a/>", "\n<a/>"},
      {"<?xml version='1.0' encoding='utf-8'?>\n<a/>", "\n<a/>"},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>", "<a/>"},
      {"<?xml version=\"1.0\"  encoding=\"utf-8\"?><a/>", "<a/>"},
      {"<?xml\tversion=\"1.0\" standalone=\"yes\"?>\n<a/>", "\n<a/>"},
      {"<a><?xml version=\"1.0\" encoding=\"utf-8\"?><?xml version=\"1.0\" encoding=\"utf-8\"?></a>",
       "<a><?xml version=\"1.0\" encoding=\"utf-8\"?></a>"},
      {"<?xml version='1.0'?><a><![CDATA[<?xml version=\"1.0\" encoding=\"utf-8\"?>]]></a>",
       "<a><![CDATA[]]></a>"},
      {"<?xml-stylesheet href=\"s\"?><a/>", "<?xml-stylesheet href=\"s\"?><a/>"},
      {"<?xml version='1.0'", "<?xml version='1.0'"},
      {"<a/>", "<a/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a/>", "\n<a/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a/>", "\r\n<a/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", "<a/>"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n<a/>", "\n<a/>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\"?>\n<a/>", "\n<a/>"},
      {"\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>"},
      {"\xEF\xBB\xBF<a><?xml version=\"1.0\" encoding=\"utf-8\"?></a>", "\xEF\xBB\xBF<a></a>"},
      {"\xEF\xBB\xBF<?xml-stylesheet href=\"s\"?><a/>", "\xEF\xBB\xBF<?xml-stylesheet href=\"s\"?><a/>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripXmlDeclaration(text), expected) << text;
}

// The trees joined give exactly what parsing the texts joined gives, for
// every document the tree rule takes; the others it leaves to the text.
struct TreeCase {
  const char* name;
  std::string text;
  std::string prev;
  bool takes;
};

// Trees are compared by their serialized text, which covers content and order without walking the
// nodes.
std::string Serialized(xmlDoc* doc) { return xml::SerializeXml(doc); }

TEST(AttachPrevTree, GivesWhatTheJoinedTextParsesTo) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  // Holds what a copy of the root alone would lose or alter: a comment before the root, a
  // processing instruction after it, two adjacent CDATA sections, escaped characters and a
  // namespace declared on an inner element.
  const std::string prev = decl +
                           "\n<!--before--><a Situation=\"9\" n=\"&amp;\xD0\x96\">\n<b>x &lt; y</b>"
                           "<![CDATA[c]]><![CDATA[d]]><p:e xmlns:p=\"u\" xml:lang=\"ru\"/>\n</a>\n<?pi t?>\n";
  // The tree rule takes a document only if its root's start tag ends the second line, where the
  // line rule would insert too. In "root on the first line" the third line comes after "<b/>", so
  // the tree rule must refuse it.
  const TreeCase cases[] = {
      {"usual", decl + "\n<a Situation=\"3\">\n<b/>\n</a>\n", prev, true},
      {"crlf and a lone cr", decl + "\r\n<a x=\"1\">\r<c y=\"p\r\nq\">t\r\nu</c>\r\n</a>\r\n", prev, true},
      {"start tag over the first two lines", "<a\nx=\"1\">\n<b/>\n</a>", prev, true},
      {"text right after the root's line", decl + "\n<a>\ntext<b/>\n</a>", prev, true},
      {"previous without markup around its root", decl + "\n<a>\n<b/>\n</a>\n", decl + "\n<a/>", true},
      {"root on the first line", "<a>\n<b/>\n</a>\n", prev, false},
      {"more after the root's start tag", decl + "\n<a><b/>\n</a>\n", prev, false},
      {"empty root", decl + "\n<a/>\n<!--c-->\n", prev, false},
      {"root declaring a namespace", decl + "\n<a xmlns=\"u\">\n<b/>\n</a>\n", prev, false},
      {"document type declaration", decl + "\n<!DOCTYPE a><a>\n<b/>\n</a>\n", prev, false},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The value filled in by this parse is handed on to TakesPrevTree, so both calls must get the
    // same text.
    size_t rootTagEnd = 0;
    xml::DocPtr tree = xml::ParseXmlText(c.text, rootTagEnd);
    const xml::DocPtr prevTree = xml::ParseXmlText(c.prev);
    // Makes sure the previous document is never the reason for a refusal, so takes depends on the
    // receiving document alone.
    ASSERT_TRUE(IsAttachableTree(c.prev, prevTree.get()));
    ASSERT_EQ(TakesPrevTree(c.text, rootTagEnd, tree.get()), c.takes);
    if (!c.takes) continue;
    // The text way needs the declaration removed first, while the tree way below gets the previous
    // document parsed with its declaration.
    const TAttachedXml joined = AttachPrevXml(c.text, StripXmlDeclaration(c.prev));
    // The comparison means something only against the line rule, since the root rule would place
    // the line breaks differently.
    ASSERT_FALSE(joined.InRoot);
    xmlNode* attached = AttachPrevTree(tree.get(), prevTree.get());
    EXPECT_EQ(Serialized(tree.get()), Serialized(joined.Doc.get()));
    // Taken out again, the document's own tree is left.
    xmlUnlinkNode(attached);
    // Unlinking only detaches the node. It no longer belongs to the tree, so freeing the document
    // would not release it.
    xmlFreeNode(attached);
    EXPECT_EQ(Serialized(tree.get()), Serialized(xml::ParseXmlText(c.text).get()));
  }
}

// Stricter than StripXmlDeclaration: "UTF-8" in capitals or a mark in front is enough to refuse,
// although the text way removes both. Such documents can still be joined as text, except the one
// with a document type declaration.
TEST(AttachPrevTree, OnlyAPreviousDocumentThatLosesExactlyItsDeclarationAttaches) {
  const std::pair<std::string, bool> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a/>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", false},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a/>", false},
      {"<a/>", false},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE a><a/>", false},
  };
  for (const auto& [text, attachable] : cases)
    EXPECT_EQ(IsAttachableTree(text, xml::ParseXmlText(text).get()), attachable) << text;
}

}  // namespace
