/*
 * Decides which marks a row carries, which marks count as a second look, and what a situation is
 * called. It works from fixed tables and the arguments alone. SecondLookMarks tests a row against
 * each rule of kSecondLookRules through Matches, while SecondLookChoice checks a reader's list
 * against the same table, so a rule added there takes effect in both.
 */
#include "host/cli/report/SecondLook.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tq3host::report {

namespace {

// The tests are plain function pointers and cannot capture, so the rule is handed through as an
// argument. A row without changes gives false.
bool AnyChange(const ShiftRow& row, bool (*test)(const Change&, const SecondLookRule&),
               const SecondLookRule& rule) {
  return std::any_of(row.facts.changes.begin(), row.facts.changes.end(),
                     [&](const Change& c) { return test(c, rule); });
}

bool Matches(const SecondLookRule& rule, const ShiftRow& row) {
  switch (rule.at) {
    case LookAt::Situation:
      // Compared as text: a rule for 14 matches "14" but not "014".
      return row.kind == RowKind::Command && row.facts.situation == std::to_string(rule.situation);
    case LookAt::RemovedLine:
      return AnyChange(
          row, [](const Change& c, const SecondLookRule&) { return c.kind == ChangeKind::Line && c.deleted; },
          rule);
    case LookAt::LoweredLine:
      return AnyChange(
          row, [](const Change& c, const SecondLookRule&) { return c.kind == ChangeKind::Line && c.lowered; },
          rule);
    case LookAt::Change:
      return AnyChange(
          row, [](const Change& c, const SecondLookRule& r) { return c.kind == r.change; }, rule);
    case LookAt::DeletedChange:
      return AnyChange(
          row, [](const Change& c, const SecondLookRule& r) { return c.kind == r.change && c.deleted; },
          rule);
    case LookAt::NegativePayment:
      return AnyChange(
          row,
          [](const Change& c, const SecondLookRule&) {
            // A payment without an amount does not match, nor does a deleted one, which is left to
            // the DeletedChange rule.
            return c.kind == ChangeKind::Payment && !c.deleted && c.amount && *c.amount < 0;
          },
          rule);
    case LookAt::Manager:
      // A manager named on the event itself is enough; otherwise one on any single change will do.
      return !row.facts.manager.empty() ||
             AnyChange(
                 row, [](const Change& c, const SecondLookRule&) { return !c.manager.empty(); }, rule);
    case LookAt::Failure:
      // A command that carries notes counts too, though its row is not of the failure kind.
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
    // The search keeps an id single when several rules share it.
    if (Matches(rule, row) && std::find(marks.begin(), marks.end(), rule.id) == marks.end())
      marks.push_back(rule.id);
  }
  return marks;
}

std::vector<std::string> SecondLookChoice(const std::string& list) {
  std::vector<std::string> chosen;
  // Only an empty list brings the table's defaults; a list of commas alone chooses no mark at all.
  if (list.empty()) {
    for (const auto& rule : kSecondLookRules)
      if (rule.secondLook) chosen.push_back(rule.id);
    return chosen;
  }
  size_t from = 0;
  while (from <= list.size()) {
    // Without a further comma, find gives npos, which min cuts to the list's end. In
    // "void,,drawer" the commas at 4 and 5 give "void" and an empty id, which is skipped; then
    // "drawer" runs to 12, and from becomes 13, which ends the loop.
    const size_t comma = std::min(list.find(',', from), list.size());
    const std::string id = list.substr(from, comma - from);
    from = comma + 1;
    if (id.empty()) continue;
    const bool known = std::any_of(std::begin(kSecondLookRules), std::end(kSecondLookRules),
                                   [&](const SecondLookRule& r) { return id == r.id; });
    if (!known) throw std::invalid_argument("--marks: no mark is called \"" + id + "\"");
    // An id named twice is kept once, at its first place.
    if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) chosen.push_back(id);
  }
  return chosen;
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
  const auto known = names.find(situation);
  // An unknown situation falls back to the given document name, which may itself be empty.
  return known != names.end() ? known->second : documentName;
}

}  // namespace tq3host::report
