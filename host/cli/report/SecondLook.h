#pragma once
// The events a shift report marks for a second look, and the report's names
// for the situations.
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

// What a rule of kSecondLookRules looks at.
enum class LookAt {
  Situation,        // the event's situation is `situation`
  DeletedLine,      // the last change deleted an order line
  Change,           // the last change is about `change`
  DeletedChange,    // the last change deleted a `change`
  NegativePayment,  // the last change is a payment of a negative amount
  Failure,          // the log recorded a failure for the row
  Unreadable,       // log text the report cannot read
};

struct SecondLookRule {
  const char* mark;  // shown on the row, and the name the page filters by
  LookAt at;
  int situation = 0;
  ChangeKind change = ChangeKind::None;
};

// The second-look table: a row gets the mark of every rule that matches it,
// each mark once. An integrator who wants another event marked adds a rule.
inline constexpr SecondLookRule kSecondLookRules[] = {
    {"Order deleted", LookAt::Situation, 14},
    {"Pre-check deleted", LookAt::Situation, 16},
    {"Drawer opened", LookAt::Situation, 6},
    {"Void", LookAt::Change, 0, ChangeKind::Void},
    {"Void", LookAt::DeletedLine},
    {"Discount", LookAt::Change, 0, ChangeKind::Discount},
    {"Payment cancelled", LookAt::DeletedChange, 0, ChangeKind::Payment},
    {"Payment returned", LookAt::NegativePayment},
    {"Failure", LookAt::Failure},
    {"Unreadable log text", LookAt::Unreadable},
};

// The marks of kSecondLookRules that apply to the row, in the table's order.
std::vector<std::string> SecondLookMarks(const ShiftRow& row);

// "Order deleted" for 14; the host's own name for a situation the report has
// no name for; "" when neither is known.
std::string SituationName(const std::string& situation, const std::string& documentName);

}  // namespace tq3host::report
