/*
 * Reads one common set of facts from three XML forms of an event and merges them.
 * ReadOrderDocument, ReadRecord and ReadTitle each leave empty what their document does not give,
 * and Complete fills such gaps from another result, so the order of merging decides whose value
 * wins. The lookup helpers take a null node and answer with null or an empty string, which lets
 * the readers chain them without checks. IndentedXml works apart from this and formats whole
 * documents for display.
 */
#include "host/cli/report/EventFacts.h"

#include <libxml/xmlsave.h>

#include <cctype>

#include "title/xml/XmlDocument.h"

namespace tq3host::report {

namespace {

bool Named(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

xmlNode* Child(xmlNode* node, const char* name) {
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (Named(c, name)) return c;
  return nullptr;
}

xmlNode* FirstElement(xmlNode* node) {
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

xmlNode* LastElement(xmlNode* node) {
  for (xmlNode* c = node ? node->last : nullptr; c; c = c->prev)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

// The first element of that name below `node`, the previous document left out.
xmlNode* Descendant(xmlNode* node, const char* name) {
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || Named(c, "PrevXML")) continue;
    if (Named(c, name)) return c;
    if (xmlNode* inner = Descendant(c, name)) return inner;
  }
  return nullptr;
}

// Text and CDATA as they are; a reference to an entity the document declares
// as "&name;".
std::string TextOf(xmlNode* list) {
  // Only the given siblings are read, not what lies inside elements among them: the children of a
  // field holding "ab", an element and "d" give "abd".
  std::string text;
  for (xmlNode* n = list; n; n = n->next) {
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
      text += reinterpret_cast<const char*>(n->content);
    else if (n->type == XML_ENTITY_REF_NODE)
      text.append("&").append(reinterpret_cast<const char*>(n->name)).append(";");
  }
  return text;
}

std::string Attr(xmlNode* node, const char* name) {
  if (!node) return "";
  // Takes the attribute node instead of its ready value, because libxml2 would put the entity's
  // text in place of the reference that TextOf shows. The null namespace limits the search to
  // attributes without a prefix.
  xmlAttr* attr = xmlHasNsProp(node, BAD_CAST name, nullptr);
  return attr ? TextOf(attr->children) : "";
}

std::string Field(xmlNode* node, const char* name) {
  xmlNode* field = Child(node, name);
  return field ? TextOf(field->children) : "";
}

// Table "7" moved to "9" gives "7 -> 9"; a missing or equal origin gives the destination alone.
std::string FromTo(const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return to;
  return from + " -> " + to;
}

// An unknown name gives Other, not None, so Complete takes the change as known and does not
// replace it.
ChangeKind KindOfRecord(const std::string& name) {
  if (name == "Dish" || name == "Combo" || name == "CheckLine") return ChangeKind::Line;
  if (name == "Void") return ChangeKind::Void;
  if (name == "Discount") return ChangeKind::Discount;
  if (name == "Pay" || name == "Prepay" || name == "PrePay") return ChangeKind::Payment;
  if (name == "PrintCheck") return ChangeKind::Check;
  return ChangeKind::Other;
}

bool Negative(const std::string& amount) { return !amount.empty() && amount[0] == '-'; }

xmlNode* Root(xmlDoc* doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

}  // namespace

std::string Money(const std::string& hundredths) {
  const bool minus = !hundredths.empty() && hundredths[0] == '-';
  const std::string digits = hundredths.substr(minus ? 1 : 0);
  // Eighteen digits always fit a long long, so stoll below cannot overflow; longer text is
  // returned as it came.
  if (digits.empty() || digits.size() > 18) return hundredths;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return hundredths;
  const long long value = std::stoll(digits);
  // The remainder needs two places: "5" gives "0.05". The sign is dropped for zero, so "-0" gives
  // "0.00".
  std::string cents = std::to_string(value % 100);
  if (cents.size() < 2) cents.insert(cents.begin(), '0');
  std::string money = minus && value != 0 ? "-" : "";
  return money.append(std::to_string(value / 100)).append(".").append(cents);
}

EventFacts ReadOrderDocument(xmlDoc* doc) {
  EventFacts f;
  xmlNode* a = Root(doc);
  if (!a) return f;
  f.situation = Attr(a, "Situation");
  f.documentName = Attr(a, "name");
  f.eventTime = Attr(a, "DateTime");
  xmlNode* station = Child(a, "Station");
  f.stationCode = Attr(station, "code");
  f.stationName = Attr(station, "name");
  f.person = Attr(Child(a, "Waiter"), "name");
  xmlNode* order = Child(a, "Order");
  // Without an Order element the table, number and sum come from ToOrder, and FromTo puts the
  // FromOrder table in front.
  if (!order) order = Child(a, "ToOrder");
  f.table = FromTo(Attr(Child(a, "FromOrder"), "orderName"), Attr(order, "orderName"));
  f.orderNumber = Attr(order, "seqNumber");
  f.sum = Money(Attr(order, "orderSum"));
  // The last entry of the change log stands for the event's change; its element name gives the
  // kind.
  if (xmlNode* last = LastElement(Child(a, "ChangeLog"))) {
    f.change.kind = KindOfRecord(reinterpret_cast<const char*>(last->name));
    f.change.added = Attr(last, "new") == "1";
    f.change.deleted = Attr(last, "deleted") == "1";
    // Set for payments only; a minus on any other kind of entry leaves it false.
    f.change.negative = f.change.kind == ChangeKind::Payment && Negative(Attr(last, "amount"));
    f.manager = Attr(Child(last, "Manager"), "name");
  }
  return f;
}

// Apart from the two attributes of the root, the values here are texts of child elements. No
// station name is read, so Complete can supply it from another source.
EventFacts ReadRecord(xmlDoc* doc) {
  EventFacts f;
  xmlNode* document = Root(doc);
  if (!document) return f;
  f.situation = Attr(document, "item_code");
  f.documentName = Attr(document, "item_name");
  xmlNode* sys = Child(document, "SysParams");
  f.stationCode = Field(sys, "unit_code");
  f.eventTime = Field(sys, "transaction_time");
  f.person = Field(Child(sys, "LoginPerson"), "item_name");
  xmlNode* order = Child(document, "Order");
  f.table = FromTo(Field(Child(document, "FromOrder"), "item_name"), Field(order, "item_name"));
  f.orderNumber = Field(order, "item_code");
  f.sum = Money(Field(order, "item_total"));
  if (xmlNode* changed = Child(document, "ChangedItem")) {
    xmlNode* item = Child(changed, "Item");
    // The first element inside Item names the kind of change, as the entry's own name does in the
    // order document.
    xmlNode* subject = FirstElement(item);
    // A printed check writes its fields straight into Item.
    const bool check = subject && Named(subject, "check_number");
    f.change.kind = check     ? ChangeKind::Check
                    : subject ? KindOfRecord(reinterpret_cast<const char*>(subject->name))
                              : ChangeKind::Other;
    f.change.added = Field(changed, "new") == "1";
    f.change.deleted = Field(changed, "deleted") == "1";
    f.change.negative =
        f.change.kind == ChangeKind::Payment && !check && Negative(Field(subject, "item_total"));
    f.manager = Field(Child(changed, "Manager"), "item_name");
  }
  return f;
}

// Reads no change, which leaves that part for Complete to fill.
EventFacts ReadTitle(xmlDoc* doc) {
  EventFacts f;
  xmlNode* title = Root(doc);
  if (!title) return f;
  f.situation = Attr(title, "Situation");
  xmlNode* sys = Child(title, "Sysparams");
  // Station and time stand on Sysparams when the title has one, otherwise on the title element
  // itself.
  xmlNode* system = sys ? sys : title;
  f.stationCode = Attr(system, "UnitNum");
  f.stationName = Attr(system, "UnitName");
  f.eventTime = Attr(system, "Time");
  f.person = Attr(Descendant(title, "LoginPerson"), "Name");
  f.manager = Attr(Descendant(title, "Superlogin"), "Name");
  f.table = Attr(title, "Table");
  if (f.table.empty()) f.table = FromTo(Attr(title, "FromTable"), Attr(title, "ToTable"));
  f.orderNumber = Attr(title, "SerialNumber");
  // Taken as written, without the conversion by Money that the other two readers apply.
  f.sum = Attr(title, "Sum");
  return f;
}

void Complete(EventFacts& into, const EventFacts& from) {
  // The merged text fields are listed by hand, so a new one in EventFacts is carried over only
  // once it is added here.
  for (auto field : {&EventFacts::situation, &EventFacts::documentName, &EventFacts::eventTime,
                     &EventFacts::stationCode, &EventFacts::stationName, &EventFacts::person,
                     &EventFacts::manager, &EventFacts::table, &EventFacts::orderNumber, &EventFacts::sum}) {
    if ((into.*field).empty()) into.*field = from.*field;
  }
  // The change is copied as a whole, because its flags belong to its kind and must not be mixed
  // from two sources.
  if (into.change.kind == ChangeKind::None) into.change = from.change;
}

std::string IndentedXml(const std::vector<xml::DocPtr>& docs) {
  std::string text;
  for (const auto& doc : docs) {
    // The formatter leaves elements that contain text unindented, so blank text has to go first.
    // This works on the caller's documents, not on copies.
    xml::RemoveBlankTextNodes(doc.get());
    for (xmlNode* node = doc->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      xml::BufferPtr buffer(xmlBufferCreate());
      if (!buffer) continue;
      xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
      if (!save) continue;
      xmlSaveTree(save, node);
      // Closing flushes the output and frees the context, so the buffer is complete only after
      // this call.
      xmlSaveClose(save);
      if (!text.empty()) text += "\n";
      text += reinterpret_cast<const char*>(xmlBufferContent(buffer.get()));
      while (!text.empty() && text.back() == '\n') text.pop_back();
    }
  }
  return text;
}

}  // namespace tq3host::report
