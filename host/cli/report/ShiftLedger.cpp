/*
 * Turns report rows, taken one by one in the log's order, into money and sentences.
 * ShiftLedger::Add looks up the order's running state, drops changes told before, passes those
 * left to Describe for the text and to LostValue for the value, and puts a headline for the event
 * in front. What a row leaves behind (the order's last sum, its takings, the changes told) decides
 * what the order's next row is worth, so rows must come once each and in order. RowWorth::Total
 * adds up the parts afterwards.
 */
#include "host/cli/report/ShiftLedger.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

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

// Each kind of key has its own prefix, so order number 7 never meets a guid or a table "7"; the
// bar keeps station 1, table 23 apart from station 12, table 3.
std::string OrderKey(const EventFacts& f) {
  if (!f.orderGuid.empty()) return "guid " + f.orderGuid;
  if (!f.orderNumber.empty()) return "number " + f.orderNumber;
  return "table " + f.stationCode + "|" + f.table;
}

// A void or discount the order holds that a change record of the row tells
// of already (a line's discount carries the line's name before its own).
bool Described(const std::vector<Change>& changes, const Change& held) {
  // A held discount "Soup: Staff" is told of by a record named "Staff"; held entries are passed
  // over, so one cannot count as its own description.
  return std::any_of(changes.begin(), changes.end(), [&](const Change& c) {
    return !c.held && c.kind == held.kind && (c.item == held.item || held.item.ends_with(": " + c.item));
  });
}

}  // namespace

int64_t LostValue(const Change& c) {
  // lowered may be set only with both from and to filled, since this function and Describe read
  // them directly. From 2000 to 1000 at a price of 620 the value is 620, one unit at 6.20.
  if (c.kind == ChangeKind::Line && c.price) {
    if (c.deleted && c.quantity) return std::llabs(Times(*c.price, *c.quantity));
    if (c.lowered) return std::llabs(Times(*c.price, *c.from - *c.to));
  }
  // A held void ends here even without an amount, so it does not go on to the test of its
  // identity.
  if (c.kind == ChangeKind::Void && !c.deleted && c.held) return c.amount ? std::llabs(*c.amount) : 0;
  // A document's void counts by the void its line holds, not its record;
  // a title or record shows only the record.
  if (c.kind == ChangeKind::Void && !c.deleted && c.identity.starts_with("shown")) {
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
  // Rows of every kind pass here before the return below, so a failure's time also serves the
  // later rows that have none.
  if (row.logTime.empty())
    row.writtenAfter = lastTime_;
  else
    lastTime_ = row.logTime;
  RowWorth& w = row.worth;
  EventFacts& f = row.facts;
  w.sum = f.sum;
  if (row.kind != RowKind::Command) return;
  if (!f.fromDocument && (!row.title.empty() || !row.record.empty())) titlesOnly_ = true;
  Order& order = orders_[OrderKey(f)];
  const size_t before = f.changes.size();
  std::unordered_set<std::string> shown;
  // Three cases: a change with no identity stays; one shown by a title or record is weighed only
  // against the order's previous row; any other goes when an earlier row, or an earlier entry of
  // this one, had the same identity.
  std::erase_if(f.changes, [&](const Change& c) {
    if (c.identity.empty()) return false;
    if (c.identity.starts_with("shown")) {
      shown.insert(c.identity);
      return order.shownBefore.contains(c.identity);
    }
    return !order.told.insert(std::hash<std::string>{}(c.identity)).second;
  });
  // Dropped changes are in the new set too, so one shown by three rows running is told once; a row
  // that shows nothing empties the set, and the change would then count again.
  order.shownBefore = std::move(shown);
  if (f.changes.size() != before) row.marks = SecondLookMarks(row);
  const bool deletion = f.situation == "14" || f.situation == "16";
  int64_t removed = 0;
  for (const Change& c : f.changes) {
    // A deleted pre-check's change is told on the row's first line.
    if (f.situation == "16" && c.kind == ChangeKind::Check && c.deleted) continue;
    const std::string text = Describe(c);
    // A held entry that a record describes loses only its sentence; its money is still added
    // below.
    if (!text.empty() && !(c.held && Described(f.changes, c))) w.changes.push_back(text);
    removed = Plus(removed, LostValue(c));
    // The discounts the order holds carry the money; a change record of one
    // only tells of it.
    if (c.kind == ChangeKind::Discount && c.held && c.amount) {
      if (*c.amount < 0) w.discounts = Plus(w.discounts, -*c.amount);
      if (*c.amount > 0) w.surcharges = Plus(w.surcharges, *c.amount);
    }
  }
  // For a deletion the whole value goes into deletedOrder or deletedPrecheck; filling voids as
  // well would make Total add both.
  if (!deletion) w.voids = removed;
  // A deleted check or pre-check is worth the check the document names,
  // else the order's sum in it.
  const int64_t deleted = f.checkAmount.value_or(w.sum.value_or(0));
  if (f.situation == "14") {
    w.deletedOrder = deleted;
    w.changes.insert(w.changes.begin(), "Order deleted; it held " + FormatMoney(w.deletedOrder));
  } else if (f.situation == "16") {
    w.deletedPrecheck = deleted;
    std::string checkManager;
    for (const Change& c : f.changes)
      if (c.kind == ChangeKind::Check && c.deleted && checkManager.empty()) checkManager = c.manager;
    w.changes.insert(w.changes.begin(),
                     "Pre-check deleted; it was for " + FormatMoney(w.deletedPrecheck) +
                         (checkManager.empty() ? "" : ", confirmed by " + IsolatedName(checkManager)));
  } else if (f.situation == "5" && f.purchase) {
    w.changes.insert(w.changes.begin(), "Purchase order closed: " + FormatMoney(w.sum.value_or(0)));
  } else if (f.situation == "5" && !w.sum) {
    w.changes.insert(w.changes.begin(), "Order closed; its sum cannot be read");
  } else if (f.situation == "5") {
    // An order closed again counts once, with its last closing's sum: this
    // row takes what its sum adds to the earlier closings'.
    const int64_t sum = *w.sum;
    // Closed at 5000, again at 5600 and then at 4500, an order's rows take 5000, 600 and -1100,
    // together the last sum.
    w.takings = order.taken ? Plus(sum, -*order.taken) : sum;
    w.changes.insert(w.changes.begin(), order.taken
                                            ? "Order closed again: " + FormatMoney(sum) + "; " +
                                                  FormatMoney(*order.taken) + " taken at its earlier closing"
                                            : "Order closed: " + FormatMoney(sum) + " taken");
    // Set last, since the takings and the text above need the earlier figure.
    order.taken = sum;
  } else if (f.situation == "6") {
    w.changes.insert(w.changes.begin(), "Cash drawer opened");
  } else if (f.situation == "8" && !f.table.empty()) {
    w.changes.insert(w.changes.begin(), "Order moved: " + MovedTables(f.table));
  }
  if (w.voids > 0 || w.discounts > 0 || w.surcharges > 0) {
    if (order.lastSum && w.sum && *order.lastSum != *w.sum)
      w.changes.push_back("Order sum " + FormatMoney(*order.lastSum) + " -> " + FormatMoney(*w.sum));
  }
  // Stored after the comparison above, which needs the earlier row's sum; a sum of 0 or none
  // leaves the last positive one in place.
  if (w.sum && *w.sum > 0) order.lastSum = w.sum;
}

// Each part is tested on its own rather than the total: takings of -500 beside voids of 500 give
// 0, not none. The order's sum is no part of it.
std::optional<int64_t> RowWorth::Total() const {
  if (takings == 0 && voids == 0 && discounts == 0 && surcharges == 0 && deletedOrder == 0 &&
      deletedPrecheck == 0)
    return std::nullopt;
  return Plus(Plus(Plus(takings, voids), Plus(discounts, surcharges)), Plus(deletedOrder, deletedPrecheck));
}

}  // namespace tq3host::report
