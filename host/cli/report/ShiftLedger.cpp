#include "host/cli/report/ShiftLedger.h"

#include <cstdlib>

#include "host/cli/report/Amounts.h"
#include "host/cli/report/PlainWords.h"
#include "host/cli/report/SecondLook.h"

namespace tq3host::report {

namespace {

std::string Quantity(const std::optional<int64_t>& q) { return q ? FormatQuantity(*q) : "?"; }

std::string ValueText(const std::optional<int64_t>& quantity, const std::optional<int64_t>& price) {
  if (!quantity || !price) return "";
  return ": " + FormatQuantity(*quantity) + " x " + FormatMoney(*price) + " = " +
         FormatMoney(Times(*price, *quantity));
}

std::string Amount(const std::optional<int64_t>& amount) { return amount ? ": " + FormatMoney(*amount) : ""; }

std::string Named(const std::string& what, const std::string& item) {
  return item.empty() ? what : what + " " + item;
}

// A moved order's table reads "from -> to": each of the two names isolated
// on its own, so that a right-to-left one does not swap them.
std::string MovedTables(const std::string& table) {
  const size_t arrow = table.find(" -> ");
  if (arrow == std::string::npos) return IsolatedName(table);
  return IsolatedName(table.substr(0, arrow)) + " -> " + IsolatedName(table.substr(arrow + 4));
}

std::string OrderKey(const EventFacts& f) {
  return f.orderNumber.empty() ? f.stationCode + "|" + f.table : f.orderNumber;
}

}  // namespace

int64_t LostValue(const Change& c) {
  if (c.kind == ChangeKind::Line && c.price) {
    if (c.deleted && c.quantity) return std::llabs(Times(*c.price, *c.quantity));
    if (c.lowered) return std::llabs(Times(*c.price, *c.from - *c.to));
  }
  if (c.kind == ChangeKind::Void && !c.deleted) {
    if (c.amount) return std::llabs(*c.amount);
    if (c.price && c.quantity) return std::llabs(Times(*c.price, *c.quantity));
  }
  return 0;
}

std::string Describe(const Change& c) {
  std::string text;
  const std::string item = c.item.empty() ? "a line" : IsolatedName(c.item);
  switch (c.kind) {
    case ChangeKind::Line:
      if (c.deleted)
        text = item + " removed" + ValueText(c.quantity, c.price);
      else if (c.lowered)
        text = item + " lowered from " + Quantity(c.from) + " to " + Quantity(c.to) +
               ValueText(*c.from - *c.to, c.price);
      else if (c.raised)
        text = item + " raised from " + Quantity(c.from) + " to " + Quantity(c.to);
      else if (c.added)
        text = item + " added";
      else
        text = item + " changed";
      break;
    case ChangeKind::Void:
      text = Named("Void of", IsolatedName(c.item)) + (c.quantity ? " " + FormatQuantity(*c.quantity) : "") +
             Amount(c.amount);
      break;
    case ChangeKind::Discount:
      text = Named("Discount", IsolatedName(c.item)) + (c.deleted ? " removed" : "") + Amount(c.amount);
      break;
    case ChangeKind::Payment:
      text = Named("Payment", IsolatedName(c.item)) +
             (c.deleted                   ? " cancelled"
              : c.amount && *c.amount < 0 ? " returned"
                                          : "") +
             Amount(c.amount);
      break;
    case ChangeKind::Check:
      text = std::string(c.precheck ? "Pre-check" : "Check") + (c.deleted ? " deleted" : " printed") +
             Amount(c.amount);
      break;
    case ChangeKind::Other:
      text = IsolatedName(c.item);
      break;
  }
  if (!c.manager.empty())
    text += (text.empty() ? "Confirmed by " : ", confirmed by ") + IsolatedName(c.manager);
  return text;
}

void ShiftLedger::Add(ShiftRow& row) {
  if (row.logTime.empty())
    row.writtenAfter = lastTime_;
  else
    lastTime_ = row.logTime;
  RowWorth& w = row.worth;
  EventFacts& f = row.facts;
  w.sum = ReadFixed(f.sum, 2);
  if (row.kind != RowKind::Command) return;
  const std::string key = OrderKey(f);
  const size_t before = f.changes.size();
  std::unordered_set<std::string>& told = toldChanges_[key];
  std::erase_if(f.changes,
                [&](const Change& c) { return !c.identity.empty() && !told.insert(c.identity).second; });
  if (f.changes.size() != before) row.marks = SecondLookMarks(row);
  const bool deletion = f.situation == "14" || f.situation == "16";
  int64_t removed = 0;
  // A deleted pre-check's change is told on the row's first line.
  std::string checkManager;
  std::optional<int64_t> checkAmount = f.checkAmount;
  for (const Change& c : f.changes) {
    if (f.situation == "16" && c.kind == ChangeKind::Check && c.deleted) {
      checkManager = c.manager;
      if (!checkAmount) checkAmount = c.amount;
      continue;
    }
    const std::string text = Describe(c);
    if (!text.empty()) w.changes.push_back(text);
    removed = Plus(removed, LostValue(c));
    if (c.kind == ChangeKind::Discount && !c.deleted && c.amount)
      w.discounts = Plus(w.discounts, std::llabs(*c.amount));
  }
  if (!deletion) w.voids = removed;
  if (f.situation == "14") {
    const auto known = lastSum_.find(key);
    w.deletedOrder = known != lastSum_.end() ? known->second : removed > 0 ? removed : w.sum.value_or(0);
    w.changes.insert(w.changes.begin(), "Order deleted; it held " + FormatMoney(w.deletedOrder));
    lastSum_.erase(key);
    toldChanges_.erase(key);
    return;
  }
  if (f.situation == "16") {
    w.deletedPrecheck = checkAmount.value_or(w.sum.value_or(0));
    w.changes.insert(w.changes.begin(),
                     "Pre-check deleted; it was for " + FormatMoney(w.deletedPrecheck) +
                         (checkManager.empty() ? "" : ", confirmed by " + IsolatedName(checkManager)));
  } else if (f.situation == "5") {
    w.takings = w.sum.value_or(0);
    w.changes.insert(w.changes.begin(), "Order closed: " + FormatMoney(w.takings) + " taken");
  } else if (f.situation == "6") {
    w.changes.insert(w.changes.begin(), "Cash drawer opened");
  } else if (f.situation == "8" && !f.table.empty()) {
    w.changes.insert(w.changes.begin(), "Order moved: " + MovedTables(f.table));
  }
  if (w.voids > 0 || w.discounts > 0) {
    const auto before = lastSum_.find(key);
    if (before != lastSum_.end() && w.sum && before->second != *w.sum)
      w.changes.push_back("Order sum " + FormatMoney(before->second) + " -> " + FormatMoney(*w.sum));
  }
  if (w.sum && *w.sum > 0) lastSum_[key] = *w.sum;
  if (f.situation == "5") {
    lastSum_.erase(key);
    toldChanges_.erase(key);
  }
}

std::optional<int64_t> RowWorth::Total() const {
  if (takings == 0 && voids == 0 && discounts == 0 && deletedOrder == 0 && deletedPrecheck == 0)
    return std::nullopt;
  return Plus(Plus(Plus(takings, voids), Plus(discounts, deletedOrder)), deletedPrecheck);
}

}  // namespace tq3host::report
