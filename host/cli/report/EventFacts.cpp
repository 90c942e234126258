#include "host/cli/report/EventFacts.h"

#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <cctype>
#include <map>
#include <memory>

#include "host/cli/report/Amounts.h"
#include "title/DeliveryFilter.h"
#include "title/Situation.h"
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

using ObjectPtr = xml::XPathObjectPtr;

// The paths of the stylesheets, evaluated by libxml2's XPath on the order
// document, so that the report reads what the titles read: a value of a
// node-set is its first node in document order.
}  // namespace

// The compiled paths and the context that evaluates them, for the documents
// of a scope: a new context registers every function of XPath again, and the
// same few paths are read of every document.
struct XPathScope::State {
  xml::XPathContextPtr context{xmlXPathNewContext(nullptr)};
  std::map<const char*, xml::XPathCompExprPtr> compiled;
};

namespace {

// The scope's state of this thread; freed with the scope, never at the
// thread's exit, when libxml2's own state of the thread may be gone.
thread_local XPathScope::State* scopeState = nullptr;

}  // namespace

XPathScope::XPathScope() {
  if (scopeState) return;
  own_ = std::make_unique<State>();
  if (!own_->context) throw std::bad_alloc();
  scopeState = own_.get();
}

XPathScope::~XPathScope() {
  if (own_) scopeState = nullptr;
}

namespace {

// The paths of the stylesheets, evaluated by libxml2's XPath on the order
// document, so that the report reads what the titles read: a value of a
// node-set is its first node in document order.
class Paths {
 public:
  explicit Paths(xmlDoc* doc) : state_(*scopeState) {
    state_.context->doc = doc;
    state_.context->node = nullptr;
  }

  std::vector<xmlNode*> All(const char* path) {
    std::vector<xmlNode*> nodes;
    const ObjectPtr result = Evaluate(path);
    if (result && result->type == XPATH_NODESET && result->nodesetval)
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) nodes.push_back(result->nodesetval->nodeTab[i]);
    return nodes;
  }
  xmlNode* First(const char* path) {
    const ObjectPtr result = Evaluate(path);
    if (!result || result->type != XPATH_NODESET || !result->nodesetval || result->nodesetval->nodeNr == 0)
      return nullptr;
    return result->nodesetval->nodeTab[0];
  }
  bool Boolean(const char* path) {
    const ObjectPtr result = Evaluate(path);
    return result && xmlXPathCastToBoolean(result.get());
  }

 private:
  ObjectPtr Evaluate(const char* path) {
    auto& expression = state_.compiled[path];
    if (!expression) expression.reset(xmlXPathCompile(BAD_CAST path));
    return ObjectPtr(expression ? xmlXPathCompiledEval(expression.get(), state_.context.get()) : nullptr);
  }

  XPathScope scope_;  // the thread's, or one of its own
  XPathScope::State& state_;
};

// An attribute's value or an element's text.
std::string TextOfNode(xmlNode* node) { return node ? TextOf(node->children) : ""; }

xmlNode* AttrNode(xmlNode* node, const char* name) {
  return node ? reinterpret_cast<xmlNode*>(xmlHasNsProp(node, BAD_CAST name, nullptr)) : nullptr;
}

std::optional<int64_t> AttrNumber(xmlNode* node, const char* name, int decimals) {
  return NodeNumber(AttrNode(node, name), decimals);
}

// A situation as the module's receiving filter reads it; "" when the text
// holds none.
std::string SituationText(xmlNode* node, const char* name) {
  if (!node || !xmlHasNsProp(node, BAD_CAST name, nullptr)) return "";
  return std::to_string(ParseSituation(Attr(node, name)));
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

std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// A line's quantity before and after a change.
void QuantityChange(Change& c, std::optional<int64_t> from, std::optional<int64_t> to) {
  if (!from || !to) return;
  c.from = from;
  c.to = to;
  c.lowered = *to < *from;
  c.raised = *to > *from;
}

// An element as written: its name and attributes.
std::string Identity(xmlNode* element) {
  std::string identity = NameOf(element);
  for (xmlAttr* a = element->properties; a; a = a->next)
    identity.append(" ")
        .append(reinterpret_cast<const char*>(a->name))
        .append("=")
        .append(TextOf(a->children));
  return identity;
}

// A record of the order document's change log: hundredths and thousandths
// as integers.
Change DocumentChange(xmlNode* record) {
  Change c;
  c.identity = Identity(record);
  c.kind = KindOfRecord(NameOf(record));
  c.added = Attr(record, "new") == "1";
  c.deleted = Attr(record, "deleted") == "1";
  c.manager = Attr(Child(record, "Manager"), "name");
  c.item = Attr(record, "name");
  c.amount = AttrNumber(record, "amount", 0);
  const auto oldValue = AttrNumber(record, "oldvalue", 0);
  const auto newValue = AttrNumber(record, "newvalue", 0);
  switch (c.kind) {
    case ChangeKind::Line:
      c.price = AttrNumber(record, "price", 0);
      if (c.deleted)
        c.quantity = oldValue && newValue && *oldValue > *newValue ? *oldValue - *newValue
                                                                   : AttrNumber(record, "quantity", 0);
      else if (Attr(record, "changed") == "1")
        QuantityChange(c, oldValue, newValue);
      break;
    case ChangeKind::Void:
      c.quantity = AttrNumber(record, "quantity", 0);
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
  c.amount = ReadNumber(Field(subject, "item_total"), 2);
  if (last) {
    c.added = Field(changed, "new") == "1";
    c.deleted = Field(changed, "deleted") == "1";
  }
  c.manager = Field(Child(changed, "Manager"), "item_name");
  if (c.kind == ChangeKind::Line) {
    c.price = ReadNumber(Field(subject, "item_price"), 2);
    if (c.deleted)
      c.quantity = ReadNumber(Field(subject, "item_count"), 3);
    else if (last && Field(changed, "changed") == "1")
      QuantityChange(c, ReadNumber(Field(changed, "oldvalue"), 3), ReadNumber(Field(changed, "newvalue"), 3));
  } else if (c.kind == ChangeKind::Void) {
    c.quantity = ReadNumber(Field(subject, "item_count"), 3);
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
    const auto removed = ReadNumber(Attr(n, "Qnt"), 3);
    if (!removed) continue;
    Change c;
    c.kind = ChangeKind::Line;
    c.item = Attr(n, "Name");
    c.price = ReadNumber(Attr(n, "Price"), 2);
    c.manager = manager;
    const auto now = line && Attr(line, "Name") == c.item ? ReadNumber(Attr(line, "Qnt"), 3) : std::nullopt;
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

// A void the order's line holds: worth its amount.
Change HeldVoid(xmlNode* v) {
  Change c;
  c.kind = ChangeKind::Void;
  c.held = true;
  c.item = Attr(v->parent, "name");
  c.quantity = AttrNumber(v, "quantity", 0);
  c.amount = AttrNumber(v, "amount", 0);
  const std::string guid = Attr(v, "guid");
  c.identity = "Void " + (guid.empty() ? Attr(v->parent, "line_guid") + " " + Identity(v) : guid);
  return c;
}

// A discount of the order or of one of its lines; a positive amount is a
// surcharge.
Change HeldDiscount(xmlNode* d) {
  Change c;
  c.kind = ChangeKind::Discount;
  c.held = true;
  const bool onLine = !Named(d->parent, "Session");
  c.item = (onLine ? Attr(d->parent, "name") + ": " : "") + Attr(d, "name");
  c.amount = AttrNumber(d, "amount", 0);
  const std::string guid = Attr(d, "guid");
  c.identity =
      "Discount " + (guid.empty() ? (onLine ? Attr(d->parent, "line_guid") : "") + " " + Identity(d) : guid);
  return c;
}

// A discount the title shows: the order's or a line's, by its name and code.
Change ShownDiscount(xmlNode* d) {
  Change c;
  c.kind = ChangeKind::Discount;
  c.held = true;
  c.item = Attr(d, "Name");
  c.amount = ReadNumber(Attr(d, "Sum"), 2);
  c.identity = "Discount " + Attr(d, "Code") + " " + c.item;
  return c;
}

std::string Number(const std::optional<int64_t>& n) { return n ? std::to_string(*n) : "?"; }

// What a title or record shows of a change is all that tells it from another.
void Shown(std::vector<Change>& changes) {
  for (Change& c : changes)
    c.identity = "shown " + std::to_string(static_cast<int>(c.kind)) + " " + c.item + " " + Number(c.from) +
                 " " + Number(c.to) + " " + Number(c.quantity) + " " + Number(c.price) + " " +
                 Number(c.amount) + (c.deleted ? " deleted" : "");
}

xmlNode* Root(xmlDoc* doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

}  // namespace

EventFacts ReadOrderDocument(xmlDoc* doc) {
  EventFacts f;
  xmlNode* a = Root(doc);
  if (!a) return f;
  f.fromDocument = true;
  f.situation = std::to_string(DocumentSituation(doc));
  f.documentName = Attr(a, "name");
  f.eventTime = Attr(a, "DateTime");
  Paths paths(doc);
  f.stationCode = TextOfNode(paths.First("/a/Station/@code"));
  f.stationName = TextOfNode(paths.First("/a/Station/@name"));
  // Each Waiter the person template is applied to overwrites the one
  // before, so the last one stands.
  f.person = Attr(paths.First("/a/Waiter[last()]"), "name");
  const bool order = paths.First("/a/Order") != nullptr;
  f.table = FromTo(TextOfNode(paths.First("/a/FromOrder/@orderName")),
                   TextOfNode(paths.First(order ? "/a/Order/@orderName" : "/a/ToOrder/@orderName")));
  f.orderNumber = TextOfNode(paths.First(order ? "/a/Order/@seqNumber" : "/a/ToOrder/@seqNumber"));
  f.orderGuid = TextOfNode(paths.First(order ? "/a/Order/@guid" : "/a/ToOrder/@guid"));
  f.sum = NodeNumber(paths.First(order ? "/a/Order/@orderSum" : "/a/ToOrder/@orderSum"), 0);
  // The order's own mark: the previous document, which the stylesheets see
  // too, may be another order's.
  f.purchase = paths.Boolean("/a/Order/@purchase='1'");
  for (xmlNode* record : paths.All("/a/ChangeLog/*")) f.changes.push_back(DocumentChange(record));
  f.manager = Attr(paths.First("(/a/ChangeLog/*[last()]/Manager)[last()]"), "name");
  if (paths.First("/a/Session/PrintCheck[@uni=../../Item/@uni]"))
    f.checkAmount = NodeNumber(paths.First("/a/Session/PrintCheck[@uni=../../Item/@uni]/@amount"), 0);
  for (xmlNode* v : paths.All("/a/Session/*/Void")) f.changes.push_back(HeldVoid(v));
  for (xmlNode* d : paths.All("/a/Session/Discount | /a/Session/Dish/Discount"))
    f.changes.push_back(HeldDiscount(d));
  return f;
}

EventFacts ReadRecord(xmlDoc* doc) {
  EventFacts f;
  xmlNode* document = Root(doc);
  if (!document) return f;
  f.situation = SituationText(document, "item_code");
  f.documentName = Attr(document, "item_name");
  xmlNode* sys = Child(document, "SysParams");
  f.stationCode = Field(sys, "unit_code");
  f.eventTime = Field(sys, "transaction_time");
  f.person = Field(Child(sys, "LoginPerson"), "item_name");
  xmlNode* order = Child(document, "Order");
  f.table = FromTo(Field(Child(document, "FromOrder"), "item_name"), Field(order, "item_name"));
  f.orderNumber = Field(order, "item_code");
  f.sum = ReadNumber(Field(order, "item_total"), 0);
  xmlNode* changed = Child(document, "ChangedItem");
  f.changes = RecordChanges(changed);
  f.manager = Field(Child(changed, "Manager"), "item_name");
  if (xmlNode* check = Child(document, "Check")) f.checkAmount = ReadNumber(Field(check, "item_total"), 2);
  Shown(f.changes);
  return f;
}

EventFacts ReadTitle(xmlDoc* doc) {
  EventFacts f;
  xmlNode* title = Root(doc);
  if (!title) return f;
  f.situation = SituationText(title, "Situation");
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
  f.sum = ReadNumber(Attr(title, "Sum"), 2);
  f.changes = TitleChanges(Descendant(title, "CheckLines"), f.manager);
  Shown(f.changes);
  if (xmlNode* discounts = Descendant(title, "discounts"))
    for (xmlNode* d = discounts->children; d; d = d->next)
      if (Named(d, "discount")) f.changes.push_back(ShownDiscount(d));
  return f;
}

XmlFacts ReadXmlText(const std::vector<xml::DocPtr>& docs) {
  XmlFacts x;
  if (docs.empty()) return x;
  x.read = true;
  xmlDoc* first = docs.front().get();
  const xmlNode* root = Root(first);
  x.orderDocument = root && xmlStrcmp(root->name, BAD_CAST "a") == 0;
  x.document = ReadOrderDocument(first);
  if (x.orderDocument) return x;
  x.title = ReadTitle(first);
  x.record = ReadRecord(first);
  x.indented = IndentedXml(docs);
  return x;
}

void Complete(EventFacts& into, const EventFacts& from) {
  for (auto field : {&EventFacts::situation, &EventFacts::documentName, &EventFacts::eventTime,
                     &EventFacts::stationCode, &EventFacts::stationName, &EventFacts::person,
                     &EventFacts::manager, &EventFacts::table, &EventFacts::orderNumber}) {
    if ((into.*field).empty()) into.*field = from.*field;
  }
  if (!into.sum) into.sum = from.sum;
  // A processed document tells every change of its own; what a title shows
  // beyond it is the previous document's, told by the row before.
  if (!into.fromDocument && into.changes.empty()) into.changes = from.changes;
  if (!into.checkAmount) into.checkAmount = from.checkAmount;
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
