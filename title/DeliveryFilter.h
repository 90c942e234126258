#pragma once
// The receiving filter: which of the host's deliveries carry an order document
// for the title service, and with which situation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "title/xml/XmlPtr.h"

struct TAcceptedXml {
  std::string Payload;  // the host order document, as delivered, in UTF-8
  int32_t Situation = 0;
  // The payload as the filter parsed it, while nothing else has it: the
  // title pipeline may read it instead of parsing the payload again.
  xml::DocPtr Tree;
  size_t RootTagEnd = 0;  // in Payload: where the root's start tag closes, with Tree
};

// The order document of an "XmlTransport" delivery whose CUST_DISP holds one,
// or nothing when the delivery is not for the title service, carries no
// document (missing, empty or blank CUST_DISP) or has a dropped situation (2,
// 17). Throws when a delivery that names both "XmlTransport" and "CUST_DISP"
// cannot be read: not well-formed, a root without CMD, CUST_DISP content other
// than one text or CDATA node, or a payload that is not well-formed.
std::optional<TAcceptedXml> ReadDelivery(std::u16string_view delivery);

// The Situation attribute of the parsed payload's root, as the filter reads
// it (0 when missing or not a number). Throws when the document has no root.
int32_t DocumentSituation(xmlDoc* payload);

// The Situation attribute of the payload's root (0 when missing or not a
// number). Throws when the payload (UTF-8) is not well-formed.
int32_t GetSituation(std::string_view payload);
