#include "bench/ShiftDocuments.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/codepage.h"
#include "title/PrevXml.h"
#include "title/xml/Lines.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

Doc Parse(const std::string& text) {
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string result = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return result;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The order document inside an XmlTransport delivery; empty when there is none.
std::string OrderDocument(const std::string& delivery) {
  Doc doc = Parse(delivery);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (root == nullptr) return {};
  for (xmlNode* child = root->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, BAD_CAST "CUST_DISP") != 0) continue;
    xmlChar* payload = xmlNodeGetContent(child);
    std::string text = payload ? reinterpret_cast<const char*>(payload) : "";
    xmlFree(payload);
    return text;
  }
  return {};
}

}  // namespace

std::vector<ShiftDocument> ReadShift(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<ShiftDocument> shift;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    ShiftDocument d;
    d.source = file.filename().string();
    d.order = OrderDocument(text);
    Doc order = d.order.empty() ? nullptr : Parse(d.order);
    xmlNode* a = order ? xmlDocGetRootElement(order.get()) : nullptr;
    if (a == nullptr) continue;
    try {
      d.situation = std::stoi(Attribute(a, "Situation"));
    } catch (const std::exception&) {
      d.situation = 0;
    }
    if (d.situation == 2 || d.situation == 17) continue;
    d.delivery = platform::Utf8ToUtf16(text);
    shift.push_back(std::move(d));
  }
  if (shift.empty()) throw std::runtime_error("no accepted delivery in " + folder);
  return shift;
}

// The order document with its predecessor attached, as the sender attaches it.
std::string AttachedOrder(const std::vector<ShiftDocument>& shift, size_t index) {
  const std::u16string text = platform::Utf8ToUtf16(shift[index % shift.size()].order);
  if (index == 0 || xml::SplitLines(text).size() < 2) return platform::Utf16ToUtf8(xml::JoinLinesCrLf(text));
  const std::u16string prev = platform::Utf8ToUtf16(shift[(index - 1) % shift.size()].order);
  return platform::Utf16ToUtf8(AttachPrevXml(text, StripXmlDeclaration(prev)));
}

}  // namespace bench
