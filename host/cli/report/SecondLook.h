#pragma once
// The marks a shift report puts on its rows, which of them count as a second
// look unless the reader chooses otherwise, and the report's names for the
// situations.
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

// What a rule of kSecondLookRules looks at.
enum class LookAt {
  Situation,        // the event's situation is `situation`
  RemovedLine,      // a change removed an order line
  LoweredLine,      // a change lowered a line's quantity
  Change,           // a change is about `change`
  DeletedChange,    // a change deleted a `change`
  NegativePayment,  // a change is a payment of a negative amount
  Manager,          // a manager confirmed a change
  Failure,          // the log recorded a failure for the row
  Unreadable,       // log text the report cannot read
};

struct SecondLookRule {
  const char* id;     // the mark as the page and `--marks` name it
  const char* label;  // the mark as the page shows it
  LookAt at;
  int situation = 0;
  ChangeKind change = ChangeKind::Other;
  bool secondLook = true;  // counts as a second look unless the reader chooses otherwise
};

// The mark table: a row gets the mark of every rule that matches any of its
// changes. An integrator who wants another event marked adds a rule.
inline constexpr SecondLookRule kSecondLookRules[] = {
    {"order-deleted", "Order deleted", LookAt::Situation, 14},
    {"precheck-deleted", "Pre-check deleted", LookAt::Situation, 16},
    {"drawer", "Drawer opened", LookAt::Situation, 6},
    {"removed", "Line removed", LookAt::RemovedLine},
    {"lowered", "Quantity lowered", LookAt::LoweredLine},
    {"void", "Void", LookAt::Change, 0, ChangeKind::Void},
    {"discount", "Discount", LookAt::Change, 0, ChangeKind::Discount, false},
    {"payment-cancelled", "Payment cancelled", LookAt::DeletedChange, 0, ChangeKind::Payment},
    {"payment-returned", "Payment returned", LookAt::NegativePayment},
    {"manager", "Manager confirmed", LookAt::Manager},
    {"failure", "Failure", LookAt::Failure},
    {"unreadable", "Unreadable log text", LookAt::Unreadable},
};

// The ids of the marks that apply to the row, in the table's order.
std::vector<std::string> SecondLookMarks(const ShiftRow& row);

// The marks that count as a second look: those of the table's choice when
// `list` is empty, else the ids it names, separated by commas. Throws
// std::invalid_argument naming an id the table does not hold.
std::vector<std::string> SecondLookChoice(const std::string& list);

// "Order deleted" for 14; the host's own name for a situation the report has
// no name for; "" when neither is known.
std::string SituationName(const std::string& situation, const std::string& documentName);

}  // namespace tq3host::report
