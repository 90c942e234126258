/*
 * A delivery is XML whose CUST_DISP element carries the order document as text, so reading one
 * takes two parses: the outer reaches the payload, the inner gives its situation. Cheap tests run
 * before the parsing and can end it with no result, while malformed XML throws. The inner tree
 * leaves together with the payload text.
 */
#include "title/DeliveryFilter.h"

#include <libxml/tree.h>

#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "title/Situation.h"
#include "title/xml/XmlDocument.h"

namespace {

const char* Chars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

bool Contains(std::u16string_view text, std::u16string_view word) { return text.find(word) != text.npos; }

xmlNode* Root(xmlDoc* doc) {
  xmlNode* root = xmlDocGetRootElement(doc);
  if (!root) throw EXmlError("The document has no root element");
  return root;
}

// The attribute's value, or nothing when the element lacks it.
std::optional<std::string> Attribute(xmlNode* element, const char* name) {
  xml::CharPtr value(xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(name)));
  if (!value) return std::nullopt;
  return std::string(Chars(value.get()));
}

// Looks at direct children without a namespace and compares the name with case, so a nested or
// prefixed element is passed over.
xmlNode* FirstChildElementNamed(xmlNode* parent, std::string_view name) {
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && !child->ns && name == Chars(child->name)) return child;
  return nullptr;
}

// A missing or childless element gives an empty string, which ReadDelivery treats as blank; mixed
// content throws, so no part of a payload is silently dropped.
std::string Payload(xmlNode* custDisp) {
  if (!custDisp || !custDisp->children) return {};
  xmlNode* only = custDisp->children;
  if (only->next || (only->type != XML_TEXT_NODE && only->type != XML_CDATA_SECTION_NODE))
    throw EXmlError("CUST_DISP holds other content than one text or CDATA section");
  return only->content ? Chars(only->content) : "";
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == text.npos; }

}  // namespace

int32_t DocumentSituation(xmlDoc* payload) {
  const std::optional<std::string> situation = Attribute(Root(payload), "Situation");
  return situation ? ParseSituation(*situation) : 0;
}

// The temporary tree lives until the full expression ends, so it outlasts the call that reads it.
int32_t GetSituation(std::string_view payload) { return DocumentSituation(xml::ParseXmlText(payload).get()); }

std::optional<TAcceptedXml> ReadDelivery(std::u16string_view delivery) {
  // A plain search of the raw text, so deliveries for others cost no conversion or parse and
  // cannot throw here even when malformed.
  if (!Contains(delivery, u"XmlTransport") || !Contains(delivery, u"CUST_DISP")) return std::nullopt;
  // The module turns the delivery into UTF-8 itself, so it is read as UTF-8
  // whatever encoding its declaration names.
  const xml::DocPtr doc = xml::ParseXmlText(platform::Utf16ToUtf8(delivery));
  xmlNode* root = Root(doc.get());
  const std::optional<std::string> cmd = Attribute(root, "CMD");
  if (!cmd) throw EXmlError("The delivery's root has no CMD attribute");
  if (!platform::EqualIgnoringAsciiCase(*cmd, "XmlTransport")) return std::nullopt;
  std::string payload = Payload(FirstChildElementNamed(root, "CUST_DISP"));
  if (IsBlank(payload)) return std::nullopt;
  TAcceptedXml accepted;
  // RootTagEnd is an offset into the payload, not a pointer, so it stays right when the string is
  // moved below.
  accepted.Tree = xml::ParseXmlText(payload, accepted.RootTagEnd);
  accepted.Situation = DocumentSituation(accepted.Tree.get());
  if (accepted.Situation == 2 || accepted.Situation == 17) return std::nullopt;
  accepted.Payload = std::move(payload);
  return accepted;
}
