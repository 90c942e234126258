#pragma once
// What the report reads from the three texts the log may hold for a title
// command: the order document the module processed (level 2), the title and
// the back-office record it sent (level 1). Names are read as the text they
// hold; an entity of the document's own is shown as its reference, never
// expanded.
#include <memory>
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"
#include "title/xml/XmlPtr.h"

namespace tq3host::report {

// Keeps what reading order documents needs of libxml2's XPath while it
// lives, for every document its thread reads meanwhile; without one each
// document makes its own. Nested scopes share the outermost one's.
class XPathScope {
 public:
  XPathScope();
  ~XPathScope();
  XPathScope(const XPathScope&) = delete;
  XPathScope& operator=(const XPathScope&) = delete;
  struct State;

 private:
  std::unique_ptr<State> own_;
};

// From the order document (root a), by the paths its stylesheets read; its
// PrevXML is not read.
EventFacts ReadOrderDocument(xmlDoc* doc);
// From the back-office record (root Document).
EventFacts ReadRecord(xmlDoc* doc);
// From the situation title: its first element.
EventFacts ReadTitle(xmlDoc* doc);

// What the report takes from one XML text of the log, read where it was
// parsed: the text as the processed order document, and, for any other
// root, as a title and as a record, with the text indented; which one it
// is only its place among the log's entries tells.
struct XmlFacts {
  bool read = false;           // the text held a document
  bool orderDocument = false;  // its root is the order document's
  EventFacts document;
  EventFacts title, record;
  std::string indented;  // when not an order document
};
XmlFacts ReadXmlText(const std::vector<xml::DocPtr>& docs);

// Fills what `into` lacks from `from`.
void Complete(EventFacts& into, const EventFacts& from);

// The documents as indented XML text, one top-level element after another.
std::string IndentedXml(const std::vector<xml::DocPtr>& docs);

}  // namespace tq3host::report
