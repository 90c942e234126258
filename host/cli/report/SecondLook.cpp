/*
 * Decides which marks a row gets by testing it against each rule of kSecondLookRules, and names
 * situations for display. The rules read the row's kind, facts and notes, so those must be final
 * before SecondLookMarks is called.
 */
#include "host/cli/report/SecondLook.h"

#include <algorithm>
#include <map>

namespace tq3host::report {

namespace {

bool Matches(const SecondLookRule& rule, const ShiftRow& row) {
  const LastChange& change = row.facts.change;
  switch (rule.at) {
    case LookAt::Situation:
      // Compared as text, so rule 14 matches "14" but not "014". Only command rows count here, not
      // a failure row that carries the same document's facts.
      return row.kind == RowKind::Command && row.facts.situation == std::to_string(rule.situation);
    case LookAt::DeletedLine:
      return change.kind == ChangeKind::Line && change.deleted;
    case LookAt::Change:
      return change.kind == rule.change;
    case LookAt::DeletedChange:
      return change.kind == rule.change && change.deleted;
    case LookAt::NegativePayment:
      return change.kind == ChangeKind::Payment && change.negative;
    case LookAt::Failure:
      // A command counts as failed once it has a note, such as a failed transform recorded before
      // it.
      return row.kind == RowKind::Failure || (row.kind == RowKind::Command && !row.notes.empty());
    case LookAt::Unreadable:
      return row.kind == RowKind::Unreadable;
  }
  return false;
}

}  // namespace

std::vector<std::string> SecondLookMarks(const ShiftRow& row) {
  std::vector<std::string> marks;
  for (const auto& rule : kSecondLookRules) {
    // Compares the marks by their text, so rules that share a mark add it only once.
    if (Matches(rule, row) && std::find(marks.begin(), marks.end(), rule.mark) == marks.end())
      marks.push_back(rule.mark);
  }
  return marks;
}

std::string SituationName(const std::string& situation, const std::string& documentName) {
  static const std::map<std::string, std::string> names = {
      {"1", "Station started"},
      {"2", "Report"},
      {"3", "Order edited"},
      {"4", "Payment screen"},
      {"5", "Order closed"},
      {"6", "Drawer opened"},
      {"7", "Report printed"},
      {"8", "Order moved"},
      {"9", "Order quit"},
      {"10", "Log-out"},
      {"11", "New order"},
      {"12", "Order opened"},
      {"13", "Order saved"},
      {"14", "Order deleted"},
      {"15", "Pre-check printed"},
      {"16", "Pre-check deleted"},
      {"17", "Status"},
      {"20", "Order changed"},
      {"21", "Log-in"},
      {"22", "Screen changed"},
  };
  // "14" gives "Order deleted"; "18" is not in the table, so the document's own name is returned,
  // which may be empty.
  const auto known = names.find(situation);
  return known != names.end() ? known->second : documentName;
}

}  // namespace tq3host::report
