#pragma once
// Host order documents made to measure: any number of lines and change
// records, with the features the stylesheets read spread over the lines
// (combos and components, modifiers counted and priced or not, consumables,
// line and order discounts, voids, lines without price or line identity,
// zero quantities, sort keys out of order, names beyond ASCII and with
// characters that need escaping). Deterministic, plain C++: the tests'
// golden set and the benchmarks use the same documents.
#include <string>

namespace test_support {

// The change record that raised the event, written last in the change log.
enum class LastChange {
  kNone,         // no change log at all
  kNew,          // line `lastLine` added
  kRaise,        // its quantity raised
  kLower,        // its quantity lowered
  kDeleteDish,   // line `lastLine` deleted (the order keeps it with quantity 0)
  kDeleteCombo,  // the combo at or after `lastLine` deleted, with its components
  kOper,         // an Item record with operation `lastOper`
};

struct GeneratedOrder {
  std::string situation = "3";
  std::string name = "Order edit";
  int seq = 1;      // the document's number: its guid and time
  int lines = 8;    // lines of the order's Session
  int changes = 4;  // change records before the event's own
  LastChange last = LastChange::kNew;
  int lastLine = 1;
  std::string lastOper;  // kOper only
  bool manager = false;  // the event's record names the confirming manager
  int version = 0;       // shifts the quantities from one document of an order to the next
  bool order = true;     // an Order element
  bool finished = false;
  bool purchase = false;
  bool zeroLines = false;  // every fourth line at quantity 0 as well
  std::string openTime = "2026-12-22T12:05:31";
  int guests = 2;
  std::string item;         // the Item element, whole; none when empty
  std::string otherOrders;  // FromOrder and ToOrder, whole
};

// The document's UTF-8 text: the declaration, then the root's start tag and
// each of its children on lines of their own, LF line ends.
std::string GeneratedOrderDocument(const GeneratedOrder& order);

// The document as the cash server delivers it: one CDATA section in the
// CUST_DISP of an XmlTransport command.
std::string GeneratedDelivery(const std::string& document);

}  // namespace test_support
