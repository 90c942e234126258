#include "host/cli/report/EventFacts.h"

#include <libxml/xmlsave.h>

#include <cctype>

#include "host/cli/report/Amounts.h"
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
  xmlAttr* attr = xmlHasNsProp(node, BAD_CAST name, nullptr);
  return attr ? TextOf(attr->children) : "";
}

std::string Field(xmlNode* node, const char* name) {
  xmlNode* field = Child(node, name);
  return field ? TextOf(field->children) : "";
}

std::string FromTo(const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return to;
  return from + " -> " + to;
}

ChangeKind KindOfRecord(const std::string& name) {
  if (name == "Dish" || name == "Combo" || name == "CheckLine") return ChangeKind::Line;
  if (name == "Void") return ChangeKind::Void;
  if (name == "Discount") return ChangeKind::Discount;
  if (name == "Pay" || name == "Prepay" || name == "PrePay") return ChangeKind::Payment;
  if (name == "PrintCheck") return ChangeKind::Check;
  return ChangeKind::Other;
}

std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// A line's quantity before and after a change.
void QuantityChange(Change& c, std::optional<int64_t> from, std::optional<int64_t> to) {
  if (!from || !to) return;
  c.from = from;
  c.to = to;
  c.lowered = *to < *from;
  c.raised = *to > *from;
}

// A record of the order document's change log: hundredths and thousandths
// as integers.
Change DocumentChange(xmlNode* record) {
  Change c;
  c.identity = NameOf(record);
  for (xmlAttr* a = record->properties; a; a = a->next)
    c.identity.append(" ")
        .append(reinterpret_cast<const char*>(a->name))
        .append("=")
        .append(TextOf(a->children));
  c.kind = KindOfRecord(NameOf(record));
  c.added = Attr(record, "new") == "1";
  c.deleted = Attr(record, "deleted") == "1";
  c.manager = Attr(Child(record, "Manager"), "name");
  c.item = Attr(record, "name");
  c.amount = ReadFixed(Attr(record, "amount"), 0);
  const auto oldValue = ReadFixed(Attr(record, "oldvalue"), 0);
  const auto newValue = ReadFixed(Attr(record, "newvalue"), 0);
  switch (c.kind) {
    case ChangeKind::Line:
      c.price = ReadFixed(Attr(record, "price"), 0);
      if (c.deleted)
        c.quantity = oldValue && newValue && *oldValue > *newValue ? *oldValue - *newValue
                                                                   : ReadFixed(Attr(record, "quantity"), 0);
      else if (Attr(record, "changed") == "1")
        QuantityChange(c, oldValue, newValue);
      break;
    case ChangeKind::Void:
      c.quantity = ReadFixed(Attr(record, "quantity"), 0);
      break;
    case ChangeKind::Check:
      c.precheck = Attr(record, "bill") == "1";
      break;
    case ChangeKind::Other:
      c.item = Attr(Child(record, "Oper"), "name");
      break;
    case ChangeKind::Discount:
    case ChangeKind::Payment:
      break;
  }
  return c;
}

// The subject of the back-office record's ChangedItem: money and quantities
// as decimals.
Change RecordChange(xmlNode* subject, xmlNode* changed, bool last) {
  Change c;
  c.kind = KindOfRecord(NameOf(subject));
  c.item = Field(subject, "item_name");
  c.amount = ReadFixed(Field(subject, "item_total"), 2);
  if (last) {
    c.added = Field(changed, "new") == "1";
    c.deleted = Field(changed, "deleted") == "1";
  }
  c.manager = Field(Child(changed, "Manager"), "item_name");
  if (c.kind == ChangeKind::Line) {
    c.price = ReadFixed(Field(subject, "item_price"), 2);
    if (c.deleted)
      c.quantity = ReadFixed(Field(subject, "item_count"), 3);
    else if (last && Field(changed, "changed") == "1")
      QuantityChange(c, ReadFixed(Field(changed, "oldvalue"), 3), ReadFixed(Field(changed, "newvalue"), 3));
  } else if (c.kind == ChangeKind::Void) {
    c.quantity = ReadFixed(Field(subject, "item_count"), 3);
  } else if (c.kind == ChangeKind::Other) {
    c.item = Field(changed, "oper_name");
  }
  return c;
}

std::vector<Change> RecordChanges(xmlNode* changed) {
  std::vector<Change> changes;
  if (!changed) return changes;
  xmlNode* item = Child(changed, "Item");
  xmlNode* subject = FirstElement(item);
  // A printed check writes its fields straight into Item.
  if (subject && Named(subject, "check_number")) {
    Change c = RecordChange(item, changed, true);
    c.kind = ChangeKind::Check;
    changes.push_back(std::move(c));
    return changes;
  }
  for (xmlNode* s = subject; s; s = s->next)
    if (s->type == XML_ELEMENT_NODE) changes.push_back(RecordChange(s, changed, changes.empty()));
  if (changes.empty()) {
    Change c;
    c.item = Field(changed, "oper_name");
    c.manager = Field(Child(changed, "Manager"), "item_name");
    c.added = Field(changed, "new") == "1";
    c.deleted = Field(changed, "deleted") == "1";
    changes.push_back(std::move(c));
  }
  return changes;
}

// The title's Delete entries: a line removed (its line now stands at zero)
// or lowered, each after the line it belongs to.
std::vector<Change> TitleChanges(xmlNode* lines, const std::string& manager) {
  std::vector<Change> changes;
  xmlNode* line = nullptr;
  for (xmlNode* n = lines ? lines->children : nullptr; n; n = n->next) {
    if (Named(n, "CheckLine")) line = n;
    if (!Named(n, "Delete")) continue;
    const auto removed = ReadFixed(Attr(n, "Qnt"), 3);
    if (!removed) continue;
    Change c;
    c.kind = ChangeKind::Line;
    c.item = Attr(n, "Name");
    c.price = ReadFixed(Attr(n, "Price"), 2);
    c.manager = manager;
    const auto now = line && Attr(line, "Name") == c.item ? ReadFixed(Attr(line, "Qnt"), 3) : std::nullopt;
    if (now && *now != 0) {
      QuantityChange(c, *now - *removed, now);
    } else {
      c.deleted = true;
      c.quantity = -*removed;
    }
    changes.push_back(std::move(c));
  }
  return changes;
}

xmlNode* Root(xmlDoc* doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

}  // namespace

std::string Money(const std::string& hundredths) {
  const bool minus = !hundredths.empty() && hundredths[0] == '-';
  const std::string digits = hundredths.substr(minus ? 1 : 0);
  if (digits.empty() || digits.size() > 18) return hundredths;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return hundredths;
  const long long value = std::stoll(digits);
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
  if (!order) order = Child(a, "ToOrder");
  f.table = FromTo(Attr(Child(a, "FromOrder"), "orderName"), Attr(order, "orderName"));
  f.orderNumber = Attr(order, "seqNumber");
  f.sum = Money(Attr(order, "orderSum"));
  for (xmlNode* r = Child(a, "ChangeLog") ? Child(a, "ChangeLog")->children : nullptr; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE) f.changes.push_back(DocumentChange(r));
  if (xmlNode* last = LastElement(Child(a, "ChangeLog"))) f.manager = Attr(Child(last, "Manager"), "name");
  const std::string uni = Attr(Child(a, "Item"), "uni");
  for (xmlNode* c = Child(a, "Session") ? Child(a, "Session")->children : nullptr; c && !uni.empty();
       c = c->next) {
    if (Named(c, "PrintCheck") && Attr(c, "uni") == uni) {
      f.checkAmount = ReadFixed(Attr(c, "amount"), 0);
      break;
    }
  }
  return f;
}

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
  xmlNode* changed = Child(document, "ChangedItem");
  f.changes = RecordChanges(changed);
  f.manager = Field(Child(changed, "Manager"), "item_name");
  if (xmlNode* check = Child(document, "Check")) f.checkAmount = ReadFixed(Field(check, "item_total"), 2);
  return f;
}

EventFacts ReadTitle(xmlDoc* doc) {
  EventFacts f;
  xmlNode* title = Root(doc);
  if (!title) return f;
  f.situation = Attr(title, "Situation");
  xmlNode* sys = Child(title, "Sysparams");
  xmlNode* system = sys ? sys : title;
  f.stationCode = Attr(system, "UnitNum");
  f.stationName = Attr(system, "UnitName");
  f.eventTime = Attr(system, "Time");
  f.person = Attr(Descendant(title, "LoginPerson"), "Name");
  f.manager = Attr(Descendant(title, "Superlogin"), "Name");
  f.table = Attr(title, "Table");
  if (f.table.empty()) f.table = FromTo(Attr(title, "FromTable"), Attr(title, "ToTable"));
  f.orderNumber = Attr(title, "SerialNumber");
  f.sum = Attr(title, "Sum");
  f.changes = TitleChanges(Descendant(title, "CheckLines"), f.manager);
  return f;
}

void Complete(EventFacts& into, const EventFacts& from) {
  for (auto field : {&EventFacts::situation, &EventFacts::documentName, &EventFacts::eventTime,
                     &EventFacts::stationCode, &EventFacts::stationName, &EventFacts::person,
                     &EventFacts::manager, &EventFacts::table, &EventFacts::orderNumber, &EventFacts::sum}) {
    if ((into.*field).empty()) into.*field = from.*field;
  }
  if (into.changes.empty()) into.changes = from.changes;
  if (!into.checkAmount) into.checkAmount = from.checkAmount;
}

std::string IndentedXml(const std::vector<xml::DocPtr>& docs) {
  std::string text;
  for (const auto& doc : docs) {
    xml::RemoveBlankTextNodes(doc.get());
    for (xmlNode* node = doc->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      xml::BufferPtr buffer(xmlBufferCreate());
      if (!buffer) continue;
      xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
      if (!save) continue;
      xmlSaveTree(save, node);
      xmlSaveClose(save);
      if (!text.empty()) text += "\n";
      text += reinterpret_cast<const char*>(xmlBufferContent(buffer.get()));
      while (!text.empty() && text.back() == '\n') text.pop_back();
    }
  }
  return text;
}

}  // namespace tq3host::report
