#include "bench/ShiftDocuments.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/codepage.h"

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

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string WithoutDeclaration(const std::string& text) {
  static const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t at = lower.find(kDeclaration);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + kDeclaration.size());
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

std::string AttachedOrder(const std::vector<ShiftDocument>& shift, size_t index) {
  const std::string& text = shift[index % shift.size()].order;
  std::vector<std::string> lines = SplitLines(text);
  if (index > 0 && lines.size() >= 2) {
    const std::string& prev = shift[(index - 1) % shift.size()].order;
    lines.insert(lines.begin() + 2, "<PrevXML>" + WithoutDeclaration(prev) + "</PrevXML>");
  }
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

}  // namespace bench
