/*
 * Turns the query XML of a title command into console text. ParseTitleQuery takes the title and
 * the record out as strings, and ReadableTitle and RecordSummary parse those strings again as
 * documents of their own. Text that cannot be parsed gives a null document, which means an
 * exception for a query, the unchanged text for a title and a size note for a record.
 */
#include "host/cli/TitlePrinter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <stdexcept>

#include "title/xml/XmlPtr.h"

namespace tq3host {

namespace {

// Blank nodes are dropped because libxml2 does not indent elements that hold text; without that,
// ReadableTitle would keep the old layout.
xml::DocPtr Parse(const std::string& text) {
  return xml::DocPtr(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// Searches depth first in document order, through `node` itself, its content and its following
// siblings.
xmlNode* FirstElement(xmlNode* node, const char* name) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (xmlStrcmp(node->name, BAD_CAST name) == 0) return node;
    if (xmlNode* inner = FirstElement(node->children, name)) return inner;
  }
  return nullptr;
}

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// CharPtr owns the string libxml2 allocates, and Text copies it before it is freed.
std::string Content(xmlNode* node) { return node ? Text(xml::CharPtr(xmlNodeGetContent(node)).get()) : ""; }

// Each line of the result ends with a newline, also when the last line of the input has none.
std::string Indent(const std::string& text, const std::string& prefix) {
  std::string out;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    out += prefix + text.substr(from, end - from) + "\n";
    from = end + 1;
  }
  return out;
}

}  // namespace

TitleCommand ParseTitleQuery(const std::string& query) {
  const xml::DocPtr doc = Parse(query);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  xmlNode* title = root ? FirstElement(root, "ORBVIDEO_SEND_TITLE") : nullptr;
  xmlNode* record = root ? FirstElement(root, "ORBVIDEO_ZAV_TITLE") : nullptr;
  // Both elements must be present, though either may be empty.
  if (!title || !record) throw std::runtime_error("not a title command");
  return {Content(title), Content(record)};
}

// An XML declaration may stand only at the start of a document, so it is cut before the text is
// wrapped: a declaration followed by two elements becomes one "titles" root with two children.
std::string ReadableTitle(const std::string& title) {
  if (title.empty()) return "(no title)\n";
  // A title may hold two elements side by side: show each.
  const xml::DocPtr doc =
      Parse("<titles>" + title.substr(title.find("?>") == std::string::npos ? 0 : title.find("?>") + 2) +
            "</titles>");
  if (!doc) return Indent(title, "");
  std::string out;
  for (xmlNode* n = xmlDocGetRootElement(doc.get())->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const xml::BufferPtr buffer(xmlBufferCreate());
    xmlNodeDump(buffer.get(), doc.get(), n, 0, 1);
    out += Indent(Text(xmlBufferContent(buffer.get())), "");
  }
  return out;
}

std::string RecordSummary(const std::string& record) {
  if (record.empty()) return "(no record)";
  const xml::DocPtr doc = Parse(record);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) return "(unreadable record, " + std::to_string(record.size()) + " bytes)";
  std::string out = "<";
  out.append(reinterpret_cast<const char*>(root->name));
  for (xmlAttr* a = root->properties; a; a = a->next) {
    const xml::CharPtr v(xmlNodeListGetString(doc.get(), a->children, 1));
    out.append(" ").append(Text(a->name)).append("=\"");
    out.append(Text(v.get())).append("\"");
  }
  out.append("> ... (").append(std::to_string(record.size())).append(" bytes)");
  return out;
}

}  // namespace tq3host
