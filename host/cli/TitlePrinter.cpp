#include "host/cli/TitlePrinter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

namespace tq3host {

namespace {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

Doc Parse(const std::string& text) {
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

xmlNode* FirstElement(xmlNode* node, const char* name) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (xmlStrcmp(node->name, BAD_CAST name) == 0) return node;
    if (xmlNode* inner = FirstElement(node->children, name)) return inner;
  }
  return nullptr;
}

std::string Content(xmlNode* node) {
  xmlChar* text = node ? xmlNodeGetContent(node) : nullptr;
  std::string result = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return result;
}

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
  Doc doc = Parse(query);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  xmlNode* title = root ? FirstElement(root, "ORBVIDEO_SEND_TITLE") : nullptr;
  xmlNode* record = root ? FirstElement(root, "ORBVIDEO_ZAV_TITLE") : nullptr;
  if (!title || !record) throw std::runtime_error("not a title command");
  return {Content(title), Content(record)};
}

std::string ReadableTitle(const std::string& title) {
  if (title.empty()) return "(no title)\n";
  // A title may hold two elements side by side: show each.
  Doc doc = Parse("<titles>" + title.substr(title.find("?>") == std::string::npos ? 0 : title.find("?>") + 2) +
                  "</titles>");
  if (!doc) return Indent(title, "");
  std::string out;
  for (xmlNode* n = xmlDocGetRootElement(doc.get())->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc.get(), n, 0, 1);
    out += Indent(reinterpret_cast<const char*>(xmlBufferContent(buffer)), "");
    xmlBufferFree(buffer);
  }
  return out;
}

std::string RecordSummary(const std::string& record) {
  if (record.empty()) return "(no record)";
  Doc doc = Parse(record);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) return "(unreadable record, " + std::to_string(record.size()) + " bytes)";
  std::string out = "<";
  out.append(reinterpret_cast<const char*>(root->name));
  for (xmlAttr* a = root->properties; a; a = a->next) {
    xmlChar* v = xmlNodeListGetString(doc.get(), a->children, 1);
    out.append(" ").append(reinterpret_cast<const char*>(a->name)).append("=\"");
    out.append(v ? reinterpret_cast<const char*>(v) : "").append("\"");
    xmlFree(v);
  }
  out.append("> ... (").append(std::to_string(record.size())).append(" bytes)");
  return out;
}

}  // namespace tq3host
