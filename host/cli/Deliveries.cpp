/*
 * Turns the paths of the command line into deliveries, in the order they are to be sent. Each file
 * is read whole, wrapped if it is a bare order document, and then classified, so the
 * classification sees the very text that is delivered. A file that is not well-formed XML still
 * becomes a delivery, one for which no command is expected.
 */
#include "host/cli/Deliveries.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "title/DeliveryFilter.h"
#include "title/xml/XmlPtr.h"

namespace tq3host {

namespace {

namespace fs = std::filesystem;

// An empty pointer means the text did not parse. Nothing is printed and nothing is fetched from
// the network.
xml::DocPtr Parse(const std::string& text) {
  return xml::DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// A missing attribute and an empty one both come out as "".
std::string Text(const xml::CharPtr& text) { return text ? reinterpret_cast<const char*>(text.get()) : ""; }

std::string Attribute(xmlNode* node, const char* name) {
  return Text(xml::CharPtr(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name))));
}

// The module's own receiving filter tells which deliveries it answers with a
// title command: a situation written "017" or "02" is dropped as 17 and 2 are.
void Classify(Delivery& d) {
  const xml::DocPtr delivery = Parse(d.text);
  xmlNode* root = delivery ? xmlDocGetRootElement(delivery.get()) : nullptr;
  if (!root) return;
  if (!platform::EqualIgnoringAsciiCase(Attribute(root, "CMD"), "XmlTransport")) return;
  for (xmlNode* child = root->children; child; child = child->next) {
    // Takes the first CUST_DISP child alone; its text is parsed as an XML document of its own.
    if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, BAD_CAST "CUST_DISP") != 0) continue;
    const std::string text = Text(xml::CharPtr(xmlNodeGetContent(child)));
    const xml::DocPtr order = Parse(text);
    xmlNode* a = order ? xmlDocGetRootElement(order.get()) : nullptr;
    // Leaves expectsCommand false without asking the filter, and order empty.
    if (!a) return;
    d.order = text;
    d.situation = Attribute(a, "Situation");
    break;
  }
  try {
    d.expectsCommand = ReadDelivery(platform::Utf8ToUtf16(d.text)).has_value();
  } catch (const std::exception&) {
    // The module refuses a delivery it cannot read, without a title command.
    d.expectsCommand = false;
  }
}

Delivery FromFile(const fs::path& path) {
  Delivery d;
  d.source = path.string();
  d.text = ReadFile(path);
  // A plain text search, not a parse: a file with that word anywhere in it is delivered as it
  // stands.
  if (d.text.find("XmlTransport") == std::string::npos) d.text = WrapOrderDocument(d.text);
  Classify(d);
  return d;
}

}  // namespace

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WrapOrderDocument(const std::string& document) {
  // Escaped text rather than CDATA: any document fits, "]]>" included.
  std::string body;
  body.reserve(document.size() + document.size() / 8);
  for (char c : document) {
    // Each special character is replaced as it is read, so an existing "&amp;" becomes "&amp;amp;"
    // and unescapes to the original. A carriage return needs a character reference because XML
    // parsers turn a literal CR LF into LF.
    if (c == '&')
      body += "&amp;";
    else if (c == '<')
      body += "&lt;";
    else if (c == '>')
      body += "&gt;";
    else if (c == '\r')
      body += "&#13;";
    else
      body += c;
  }
  return "<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>" + body + "</CUST_DISP></TQ3CMD>";
}

std::vector<Delivery> ReadDeliveries(const std::vector<std::string>& paths) {
  std::vector<Delivery> result;
  for (const auto& p : paths) {
    const fs::path path(p);
    if (fs::is_directory(path)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
      // directory_iterator gives no fixed order. Sorting is by text, so "10.xml" comes before
      // "2.xml".
      std::sort(files.begin(), files.end());
      for (const auto& f : files) result.push_back(FromFile(f));
    } else {
      result.push_back(FromFile(path));
    }
  }
  return result;
}

}  // namespace tq3host
