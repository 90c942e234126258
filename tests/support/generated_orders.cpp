/*
 * Builds the XML text of a restaurant order purely from the fields of a GeneratedOrder; no clock
 * or random source is read, so equal inputs give identical documents. Remainders of the line
 * number decide which elements and attributes a line carries. GeneratedOrderDocument joins the
 * header, the optional order block, the session and the change log, and GeneratedDelivery wraps a
 * finished document in an envelope. Session and ChangeLog both ask Quantity for a line's current
 * amount, which ties the change records to the session lines. Text is joined without escaping, so
 * the strings passed in must already be valid XML.
 */
#include "support/generated_orders.h"

#include <algorithm>
#include <cstdio>

namespace test_support {

namespace {

// Already escaped for an attribute value.
constexpr const char* kNames[] = {
    "Borscht",
    "\xD0\x9F\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB8",  // Pelmeni in Cyrillic
    "Fish &amp; Chips",
    "Tea &quot;Earl Grey&quot;",
    "\xD0\xA1\xD0\xB0\xD0\xBB\xD0\xB0\xD1\x82 &lt;Olivier&gt;",  // "Salat <Olivier>"
    "Kompot",
    "Blini",
    "Steak"};

// Pads with zeros but never cuts: Pad(42, 5) gives 00042 and Pad(123456, 5) stays 123456. A minus
// sign would end up behind the zeros, so pass non-negative values.
std::string Pad(int value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, size_t(width) - text.size(), '0');
  return text;
}

// The leading space lets calls be chained straight after an element name. The value goes in as is,
// so a raw double quote in it would end the attribute early.
std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// The kind of a line depends on its number alone, so the session and the change records choose the
// same element for it.
bool IsCombo(int i) { return i % 7 == 0; }

// The combo that a kDeleteCombo record deletes: the first at or after lastLine.
int DeletedCombo(const GeneratedOrder& o) { return (std::max(1, o.lastLine) + 6) / 7 * 7; }

// Amounts are in thousandths: Record divides by 1000 for its string values. A line deleted by the
// last change stays in the session with quantity 0.
int Quantity(const GeneratedOrder& o, int i) {
  static constexpr int kQuantities[] = {1000, 2000, 500, 1500, 3000};
  if (i % 11 == 0 || (o.zeroLines && i % 4 == 0)) return 0;
  if (o.last == LastChange::kDeleteDish && i == o.lastLine) return 0;
  if (o.last == LastChange::kDeleteCombo && i == DeletedCombo(o)) return 0;
  return kQuantities[(i + o.version) % 5];
}

std::string Employee(const char* element, int code, const char* name, const char* role) {
  return std::string("<") + element + Attr("code", std::to_string(code)) + Attr("name", name) + "><Role" +
         Attr("name", role) + "/></" + element + ">";
}

std::string LineName(int i) { return std::string(kNames[i % 8]) + " " + std::to_string(i); }

// The children every kind of line may hold.
std::string LineChildren(int i, bool component) {
  std::string out;
  if (i % 3 == 0) {
    out +=
        "<Modi" + Attr("code", std::to_string(900 + i % 50)) + Attr("name", "Sauce " + std::to_string(i % 4));
    // Count is left out for multiples of 17, and the next condition then forces a price, so a
    // modifier has at least one of the two. Number 3 gets count 2 and no price, 6 gets count 3 and
    // price 75, 51 gets only price 100.
    if (i % 17 != 0) out += Attr("count", std::to_string(1 + (i / 3) % 3));
    if (i % 2 == 0 || i % 17 == 0) out += Attr("price", std::to_string(25 * (1 + i % 4)));
    out += Attr("guid", "{M-" + std::to_string(i) + "}") + "/>";
  }
  if (i % 5 == 0) {
    out += "<Consum" + Attr("name", "Napkin") + Attr("amount", std::to_string(10 + i % 7));
    if (i % 10 == 0) out += Attr("price", "1");
    out += "/>";
  }
  // Components never get a discount of their own, even when their id is a multiple of 6, such as
  // 72.
  if (i % 6 == 0 && !component) {
    out += "<Discount" + Attr("code", std::to_string(7 + i % 3)) + Attr("name", "Happy hour") +
           Attr("amount", std::to_string(-(5 + i % 40))) + Attr("guid", "{X-" + std::to_string(i) + "}") +
           Attr("seat", "1");
    // With a card code the element needs a closing tag around its Interface child; otherwise it
    // closes itself.
    if (i % 12 == 0)
      out += Attr("cardCode", "C" + std::to_string(i)) + "><Interface code=\"5\"/></Discount>";
    else
      out += "/>";
  }
  if (i % 9 == 0) {
    out += "<Void" + Attr("code", "3") + Attr("name", "Spoiled") +
           Attr("quantity", std::to_string(250 * (1 + i % 2))) + Attr("amount", std::to_string(100 + i)) +
           Attr("guid", "{V-" + std::to_string(i) + "}") + Attr("dateTime", "2026-12-22T12:30:00") + ">" +
           Employee("Author", 12, "Anna", "Cashier") + "</Void>";
  }
  return out;
}

// The attributes of a line, also those of its change records.
std::string LineAttributes(const GeneratedOrder& o, int i, int quantity) {
  // Line and Record share these attributes, so a change record carries the same guid, uni and seat
  // as the session line it is about.
  std::string out = Attr("code", std::to_string(100 + i % 400)) + Attr("name", LineName(i));
  if (i % 13 != 0) out += Attr("price", std::to_string(100 + (i * 37) % 900));
  out += Attr("quantity", std::to_string(quantity)) + Attr("uni", std::to_string(i));
  if (i % 19 != 0) out += Attr("line_guid", "{L-" + Pad(i, 5) + "}");
  out += Attr("guid", "{D-" + Pad(i, 5) + "}") + Attr("seat", std::to_string(1 + i % std::max(1, o.guests))) +
         Attr("kdsstate", std::to_string(i % 3));
  return out;
}

std::string Components(const GeneratedOrder& o, int i) {
  std::string out;
  for (int c = 1; c <= 2; ++c) {
    const int id = i * 10 + c;
    out += "<Component" + Attr("code", std::to_string(600 + c)) + Attr("name", "Part " + std::to_string(c)) +
           Attr("price", std::to_string(c * 50)) + Attr("count", std::to_string(c)) +
           // A purchase order reads a component's own quantity; the second has none.
           (o.purchase && c == 1 ? Attr("quantity", "1000") : std::string()) +
           Attr("uni", std::to_string(id)) + Attr("line_guid", "{L-" + Pad(id, 6) + "}") +
           Attr("guid", "{C-" + Pad(id, 6) + "}") + Attr("kdsstate", "1") + ">" + LineChildren(id, true) +
           "</Component>";
  }
  return out;
}

std::string Line(const GeneratedOrder& o, int i, int quantity) {
  const char* element = IsCombo(i) ? "Combo" : "Dish";
  std::string out = std::string("<") + element + LineAttributes(o, i, quantity) + ">";
  if (IsCombo(i)) {
    // The fixed 5 meets only the consumable condition in LineChildren, so just a Consum element is
    // added, whatever the line number.
    if (i % 21 == 0) out += LineChildren(5, false);  // a combo with a consumable lists its modifiers too
    if (i % 14 == 0) out += "<Void" + Attr("quantity", "500") + Attr("amount", "90") + "/>";
    out += Components(o, i);
  } else {
    // Only dishes take children from their own number; in a combo the components carry them,
    // chosen by component id.
    out += LineChildren(i, false);
  }
  // Sort keys out of line order: the titles list the lines by them.
  out += "<ID>" + Pad((i * 389) % 10007, 5) + "</ID></" + element + ">";
  return out;
}

// Writes one change to a line. The flags argument is ready-made attribute text, and the quantity
// attribute holds the old value, not the new one. The string values drop the fraction: 1500
// becomes "1" and 500 becomes "0".
std::string Record(const GeneratedOrder& o, const std::string& flags, int number, int line, int oldValue,
                   int newValue, const std::string& oper, bool manager) {
  const char* element = IsCombo(line) ? "Combo" : "Dish";
  std::string out = std::string("<") + element + Attr("number", std::to_string(number)) + flags +
                    Attr("oldvalue", std::to_string(oldValue)) + Attr("newvalue", std::to_string(newValue)) +
                    Attr("OldStrValue", std::to_string(oldValue / 1000)) +
                    Attr("NewStrValue", std::to_string(newValue / 1000)) + LineAttributes(o, line, oldValue) +
                    ">";
  if (IsCombo(line)) out += Components(o, line);
  out += "<Oper" + Attr("id", oper) + Attr("name", "Operation " + oper) + Attr("guid", "{O-" + oper + "}") +
         "/>";
  if (manager) out += Employee("Manager", 3, "Irina Sokolova", "Manager");
  return out + "</" + element + ">";
}

// Unlike Record, this describes an operation tied to no line, so it has no quantities and always
// uses the same uni.
std::string ItemRecord(int number, const std::string& oper, bool manager) {
  std::string out = "<Item" + Attr("number", std::to_string(number)) + Attr("uni", "1042") +
                    Attr("guid", "{I-" + std::to_string(number) + "}") + "><Oper" + Attr("id", oper) +
                    Attr("name", "Operation " + oper) + "/>";
  if (manager) out += Employee("Manager", 4, "Pavel Orlov", "Manager");
  return out + "</Item>";
}

std::string ChangeLog(const GeneratedOrder& o) {
  // Without a last change there is no log at all, even if changes is above zero, and the caller
  // leaves the element out.
  if (o.last == LastChange::kNone) return "";
  std::string out = "<ChangeLog>";
  // At least 1, because it is used as a divisor below and as the upper bound of the clamp, which
  // must not be under the lower one.
  const int lines = std::max(1, o.lines);
  for (int j = 1; j <= o.changes; ++j) {
    const int line = 1 + (j * 31 + o.version * 7) % lines;
    const int q = Quantity(o, line);
    // A multiple of 10 is also a multiple of 5, so among these records only those for new lines
    // name a manager.
    const bool manager = j % 10 == 0;
    switch (j % 5) {
      case 0:
        out += Record(o, Attr("new", "1") + Attr("changed", "0"), j, line, 0, q, "1", manager);
        break;
      case 1:
        out += Record(o, Attr("changed", "1"), j, line, std::max(0, q - 500), q, "2", manager);
        break;
      case 2:
        out += Record(o, Attr("changed", "1"), j, line, q + 1000, q, "2", manager);
        break;
      case 3:
        // These earlier deletions do not touch the session, where the line keeps its quantity;
        // only the last change can zero it.
        out += Record(o, Attr("deleted", "1"), j, line, q, 0, "3", manager);
        break;
      default:
        // Records 4, 29, 54 and so on use operation 472, the other item records 230.
        out += ItemRecord(j, j % 25 == 4 ? "472" : "230", manager);
        break;
    }
  }
  // The change under test comes after all the filler records and takes the next number.
  const int number = o.changes + 1;
  // The record is clamped into range, but Quantity compares lastLine unclamped, so for a dish
  // deletion lastLine should already lie between 1 and lines.
  const int line = std::clamp(o.lastLine, 1, lines);
  const int q = Quantity(o, line);
  switch (o.last) {
    case LastChange::kNew:
      out += Record(o, Attr("new", "1"), number, line, 0, q, "1", o.manager);
      break;
    case LastChange::kRaise:
      out += Record(o, Attr("changed", "1"), number, line, std::max(0, q - 500), q, "2", o.manager);
      break;
    case LastChange::kLower:
      out += Record(o, Attr("changed", "1"), number, line, q + 1000, q, "2", o.manager);
      break;
    case LastChange::kDeleteDish:
      // Quantity already returns 0 for the deleted line, so the old value has to be a fixed
      // number.
      out += Record(o, Attr("deleted", "1"), number, line, 1500, 0, "3", o.manager);
      break;
    case LastChange::kDeleteCombo:
      out += Record(o, Attr("deleted", "1"), number, DeletedCombo(o), 2000, 0, "3", o.manager);
      break;
    case LastChange::kOper:
      out += ItemRecord(number, o.lastOper, o.manager);
      break;
    case LastChange::kNone:
      break;
  }
  return out + "</ChangeLog>";
}

std::string Session(const GeneratedOrder& o) {
  std::string out = "<Session" + Attr("printed", o.version % 2 ? "1" : "0") + ">";
  for (int i = 1; i <= o.lines; ++i) out += Line(o, i, Quantity(o, i));
  out += "<Discount" + Attr("code", "30") + Attr("name", "\xD0\x9A\xD0\xBB\xD1\x83\xD0\xB1") +
         Attr("amount", "-150") + Attr("cardCode", "C77") + Attr("guid", "{X-S1}") +
         "><Interface code=\"5\"/></Discount>";
  out += "<Discount" + Attr("code", "31") + Attr("name", "Round") + Attr("amount", "-3") + "/>";
  // The two payments, 1000 and 500, add up to the amount of this check.
  out += "<PrintCheck" + Attr("bill", "1") + Attr("deleted", "0") + Attr("uni", "500") +
         Attr("CheckNum", "88") + Attr("guid", "{P-1}") + Attr("amount", "1500") + Attr("seat", "1") +
         Attr("printTime", "2026-12-22T12:40:00") + Attr("billTime", "2026-12-22T12:41:00") + "><Pay" +
         Attr("code", "1") + Attr("name", "Cash") + Attr("amount", "1000") + Attr("guid", "{Y-1}") +
         "/><Pay" + Attr("code", "2") + Attr("name", "Card") + Attr("amount", "500") +
         Attr("cardCode", "4111") + "><Interface code=\"9\"/></Pay>" +
         Employee("Author", 12, "Anna", "Cashier") + "</PrintCheck>";
  // A sparser check: it has no deleted attribute or guid, and a DeleteManager in place of the
  // Author.
  out += "<PrintCheck" + Attr("uni", "501") + Attr("CheckNum", "89") + Attr("amount", "10") + "><Pay" +
         Attr("code", "1") + Attr("name", "Cash") + Attr("amount", "10") + "/>" +
         Employee("DeleteManager", 3, "Irina Sokolova", "Manager") + "</PrintCheck>";
  out += "<Prepay" + Attr("name", "Deposit") + Attr("amount", "2000") + Attr("deleted", "0") + "/>";
  out += "<Prepay" + Attr("name", "Old deposit") + Attr("amount", "100") + Attr("deleted", "1") + "/>";
  out += "<Pay" + Attr("deleted", "0") + Attr("name", "Tip") + Attr("amount", "50") + "/>";
  if (o.version % 3 == 2) out += "<Void" + Attr("quantity", "250") + Attr("amount", "40") + "/>";
  return out + "</Session>";
}

std::string Order(const GeneratedOrder& o) {
  // The sum follows the version only, 1700 for version 1, and is not the total of the lines.
  std::string out = "<Order" + Attr("orderName", "Table 5") + Attr("seqNumber", "1042") +
                    Attr("openTime", o.openTime) + Attr("orderSum", std::to_string(1690 + 10 * o.version)) +
                    Attr("finished", o.finished ? "1" : "0");
  if (o.purchase) out += Attr("purchase", "1");
  out += Attr("guid", "{A7D01042}") + "><Table name=\"5\"/><OrderType code=\"1\" name=\"Dine in\"/><Guests>";
  for (int g = 1; g <= o.guests; ++g) {
    out += "<Guest" + Attr("guestLabel", "Guest " + std::to_string(g));
    out += g == 2 ? Attr("cardCode", "G2") + "><Interface code=\"7\"/></Guest>" : "/>";
  }
  return out + "</Guests>" + Employee("Waiter", 17, "Oleg Ivanov", "Waiter") + "</Order>";
}

}  // namespace

std::string GeneratedOrderDocument(const GeneratedOrder& o) {
  char time[32];
  // Reads seq as seconds after 12:00:00, so 3725 gives 13:02:05. The hour wraps after ten hours,
  // so seq 36000 shows 12:00:00 again, while the guid below still tells the documents apart.
  std::snprintf(time, sizeof time, "2026-12-22T%02d:%02d:%02d", 12 + o.seq / 3600 % 10, o.seq / 60 % 60,
                o.seq % 60);
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  doc += "<a" + Attr("Situation", o.situation) + Attr("RestCode", "117") + Attr("DateTime", time) +
         Attr("ShiftDate", "2026-12-22") + Attr("ShiftNum", "351") + Attr("name", o.name) +
         Attr("guid", "{G-" + Pad(o.seq, 6) + "}") + ">\n";
  doc += "<Station code=\"1\" name=\"Hall cash 1\"/>\n<Server NetName=\"TQSRV-MAIN\"/>\n";
  doc += Employee("Waiter", 12, "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 Petrova", "Cashier") + "\n";
  if (o.order) doc += Order(o) + "\n";
  // otherOrders and item are inserted as finished XML, so each must be well formed by itself.
  if (!o.otherOrders.empty()) doc += o.otherOrders + "\n";
  doc += Session(o) + "\n";
  if (!o.item.empty()) doc += o.item + "\n";
  const std::string changeLog = ChangeLog(o);
  if (!changeLog.empty()) doc += changeLog + "\n";
  return doc + "</a>\n";
}

// CDATA lets the inner document keep its own XML declaration, which is not allowed in the middle
// of a document. The text must not contain the sequence that closes a CDATA section, or it would
// end there.
std::string GeneratedDelivery(const std::string& document) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" +
         document + "]]></CUST_DISP></TQ3CMD>";
}

}  // namespace test_support
