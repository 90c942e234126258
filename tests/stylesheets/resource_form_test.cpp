// The form every situation stylesheet keeps so that the module can complete
// it with the shared block: read from the source files integrators edit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "title/xml/XmlPtr.h"

namespace {

const char kXslNamespace[] = "http://www.w3.org/1999/XSL/Transform";

// Uses EXPECT rather than ASSERT because an ASSERT cannot return from a function with a value. An
// unset variable or a missing file therefore fails the test but still hands back text, possibly
// empty.
std::string ReadStylesheet(const std::string& name) {
  const char* dir = std::getenv("ORBVIDT_SOURCE_DIR");
  EXPECT_NE(dir, nullptr);
  std::ifstream in(std::string(dir ? dir : ".") + "/stylesheets/" + name + ".xsl", std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when every byte outside the ASCII range stands inside a comment.
bool NonAsciiOnlyInComments(const std::string& text) {
  // Hops from comment to comment and looks only at the bytes between them. A comment that is never
  // closed gives false even when its text is plain ASCII.
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find("<!--", pos);
    const size_t stop = open == std::string::npos ? text.size() : open;
    for (size_t i = pos; i < stop; ++i)
      if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    if (open == std::string::npos) break;
    const size_t close = text.find("-->", open);
    if (close == std::string::npos) return false;
    pos = close + 3;
  }
  return true;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

bool IsXsl(xmlNode* node, const char* name) {
  // Compares the namespace address and not the prefix, so a file that binds another prefix to it
  // still matches.
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         xmlStrcmp(node->ns->href, BAD_CAST kXslNamespace) == 0 && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::string Attribute(xmlNode* node, const char* name) {
  // xmlGetProp returns a copy the caller must free, hence the owning pointer. A missing attribute
  // and an empty one both come back as "".
  const xml::CharPtr value(xmlGetProp(node, BAD_CAST name));
  return value ? reinterpret_cast<const char*>(value.get()) : "";
}

TEST(ResourceForm, SituationStylesheets) {
  for (int situation : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22}) {
    const std::string name = "MODE_" + std::to_string(situation);
    SCOPED_TRACE(name);
    const std::string text = ReadStylesheet(name);
    // The first percent sign must be the one on the %s line. If that line is absent, find gives
    // npos, adding 1 wraps to 0, and the comparison fails as it should.
    EXPECT_EQ(text.find('%'), text.find("\n%s\n") + 1) << "one \"%s\" line";
    EXPECT_EQ(text.find('%', text.find('%') + 1), std::string::npos) << "no other \"%\"";
    EXPECT_EQ(text.rfind("<?xml", 0), std::string::npos);
    if (situation == 22)
      EXPECT_TRUE(NonAsciiOnlyInComments(text));
    else
      EXPECT_TRUE(IsAscii(text));

    // The source is parsed uncompleted, so the %s line is plain text under the root and is not
    // counted among its child elements below.
    const xml::DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOBLANKS));
    ASSERT_NE(doc, nullptr);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_TRUE(IsXsl(root, "stylesheet"));
    EXPECT_EQ(Attribute(root, "version"), "1.0");
    xmlNode* first = xmlFirstElementChild(root);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsXsl(first, "output"));
    EXPECT_EQ(Attribute(first, "method"), "xml");
    EXPECT_EQ(Attribute(first, "encoding"), "UTF-8");
    xmlNode* last = xmlLastElementChild(root);
    EXPECT_TRUE(IsXsl(last, "template"));
    EXPECT_EQ(Attribute(last, "match"), "a");
    EXPECT_EQ(xmlChildElementCount(root), 2u);
  }
  EXPECT_EQ(ReadStylesheet("MODE_2"), ReadStylesheet("MODE_7"));
}

// The block is placed inside another stylesheet, where an XML declaration or a second
// xsl:stylesheet element would break the result.
TEST(ResourceForm, CommonBlockIsPlainDeclarations) {
  const std::string text = ReadStylesheet("COMMON");
  EXPECT_TRUE(IsAscii(text));
  EXPECT_EQ(text.find('%'), std::string::npos);
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
  EXPECT_EQ(text.find("xsl:stylesheet"), std::string::npos);
}

}  // namespace
