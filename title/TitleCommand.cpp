#include "title/TitleCommand.h"

#include <libxml/tree.h>

#include <string>

#include "standart/stdtypes/Exception.h"
#include "title/xml/Lines.h"
#include "title/xml/XmlDocument.h"

namespace {

// A CDATA section made with provisional data, then given the text, so that an
// empty text still leaves an (empty) section.
void AppendCData(xmlDoc* doc, xmlNode* parent, std::string_view text) {
  xmlNode* cdata = xmlNewCDataBlock(doc, reinterpret_cast<const xmlChar*>("DATA"), 4);
  if (!cdata) throw EXmlError("Cannot create a CDATA section for the title command");
  if (!xmlAddChild(parent, cdata)) {
    xmlFreeNode(cdata);
    throw EXmlError("Cannot add a CDATA section to the title command");
  }
  xmlNodeSetContentLen(cdata, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

// Bytes up to 32 are the characters up to 32: UTF-8 never uses them inside a
// longer sequence.
std::string_view TrimBlanksAndControls(std::string_view text) {
  auto low = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && low(text.front())) text.remove_prefix(1);
  while (!text.empty() && low(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string BuildTitleCommand(std::string_view title, std::string_view record) {
  // The fixed frame is built node by node: <TQ3CMD CMD="XmlTransport"> with
  // its two empty children.
  const xml::DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = doc ? xmlNewDocNode(doc.get(), nullptr, BAD_CAST "TQ3CMD", nullptr) : nullptr;
  if (root == nullptr) throw EXmlError("out of memory creating the title command");
  xmlDocSetRootElement(doc.get(), root);
  xmlNode* sendTitle = xmlNewChild(root, nullptr, BAD_CAST "ORBVIDEO_SEND_TITLE", nullptr);
  xmlNode* zavTitle = xmlNewChild(root, nullptr, BAD_CAST "ORBVIDEO_ZAV_TITLE", nullptr);
  if (xmlNewProp(root, BAD_CAST "CMD", BAD_CAST "XmlTransport") == nullptr || sendTitle == nullptr ||
      zavTitle == nullptr) {
    throw EXmlError("out of memory creating the title command");
  }
  AppendCData(doc.get(), sendTitle, title);
  AppendCData(doc.get(), zavTitle, record);
  // The root alone: the command carries no declaration of its own.
  std::string command = xml::JoinLinesCrLf(xml::SerializeXmlNode(root));
  const std::string_view kept = TrimBlanksAndControls(command);
  const size_t start = static_cast<size_t>(kept.data() - command.data());
  command.erase(start + kept.size());
  command.erase(0, start);
  return command;
}
