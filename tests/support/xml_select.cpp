/*
 * Evaluates XPath expressions over XML fragments with libxml2. XmlSelect and XmlValue both run the
 * text through Parse and Evaluate, then either write out the selected nodes or convert the result
 * to a string. Failures are reported to GoogleTest where they occur and travel on as null
 * pointers, which end in "".
 */
#include "support/xml_select.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <memory>

namespace test_support {

namespace {

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using XPathContext = std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)>;
using XPathObject = std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)>;
using Buffer = std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)>;
struct FreeChars {
  void operator()(xmlChar* p) const { xmlFree(p); }
};
using Chars = std::unique_ptr<xmlChar, FreeChars>;

const char* Text(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The elements after the declaration, each a child of one document, which
// XPath reads as the children of its root node.
Doc Parse(std::string_view xml) {
  // A declaration is not allowed inside a chunk of content, so it is cut off first. One that never
  // closes takes the whole text with it.
  if (xml.starts_with("<?xml")) {
    const size_t end = xml.find("?>");
    xml.remove_prefix(end == std::string_view::npos ? xml.size() : end + 2);
  }
  Doc doc(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
  // Non-ASCII characters are written back as characters, not references.
  doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  const std::string chunk(xml);
  // An empty title is valid: the document simply has no children, and "count(//Dish)" gives "0".
  if (chunk.empty()) return doc;
  xmlNode* nodes = nullptr;
  if (xmlParseBalancedChunkMemory(doc.get(), nullptr, nullptr, 0, BAD_CAST chunk.c_str(), &nodes) != 0) {
    xmlFreeNodeList(nodes);
    ADD_FAILURE() << "not well-formed XML: " << xml;
    return Doc(nullptr, &xmlFreeDoc);
  }
  // From here the document owns the nodes and frees them with itself.
  xmlAddChildList(reinterpret_cast<xmlNode*>(doc.get()), nodes);
  return doc;
}

XPathObject Evaluate(xmlDoc* doc, std::string_view xpath) {
  XPathObject none(nullptr, &xmlXPathFreeObject);
  // Parse has reported the failure already, so none is added here.
  if (doc == nullptr) return none;
  const XPathContext context(xmlXPathNewContext(doc), &xmlXPathFreeContext);
  const std::string expression(xpath);
  XPathObject result(xmlXPathEvalExpression(BAD_CAST expression.c_str(), context.get()), &xmlXPathFreeObject);
  if (!result) ADD_FAILURE() << "not an XPath expression: " << xpath;
  return result;
}

std::string Written(xmlNode* node) {
  const Buffer buffer(xmlBufferCreate(), &xmlBufferFree);
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL);
  xmlSaveTree(save, node);
  // Closing flushes the output into the buffer, so the content can be read only afterwards.
  xmlSaveClose(save);
  return Text(xmlBufferContent(buffer.get()));
}

}  // namespace

std::string XmlSelect(std::string_view xml, std::string_view xpath) {
  const Doc doc = Parse(xml);
  const XPathObject result = Evaluate(doc.get(), xpath);
  if (!result) return "";
  if (result->type != XPATH_NODESET) {
    ADD_FAILURE() << xpath << " selects no nodes; XmlValue reads its value";
    return "";
  }
  std::string out;
  // libxml2 may give a null node set for an empty selection.
  for (int i = 0; result->nodesetval && i < result->nodesetval->nodeNr; ++i)
    out += Written(result->nodesetval->nodeTab[i]);
  return out;
}

std::string XmlValue(std::string_view xml, std::string_view xpath) {
  const Doc doc = Parse(xml);
  const XPathObject result = Evaluate(doc.get(), xpath);
  if (!result) return "";
  // The cast returns a string of its own that the caller must free, hence Chars.
  const Chars value(xmlXPathCastToString(result.get()));
  return value ? Text(value.get()) : "";
}

}  // namespace test_support
