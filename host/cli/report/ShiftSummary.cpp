#include "host/cli/report/ShiftSummary.h"

#include <algorithm>

#include "host/cli/report/SecondLook.h"

namespace tq3host::report {

namespace {

// Only times of the form "yyyy-mm-dd..." are compared: a host that writes
// another form does not scramble the span.
bool Comparable(const std::string& time) { return time.size() >= 10 && time[4] == '-' && time[7] == '-'; }

// A decimal number of at most nine digits, with its value.
bool Decimal(const std::string& text, long& value) {
  // Nine digits at most keep std::stol from overflowing even where long has 32 bits: 999999999
  // still fits. Longer digit strings sort as text.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::stol(text);
  return true;
}

}  // namespace

bool NumbersFirst::operator()(const std::string& a, const std::string& b) const {
  long x = 0, y = 0;
  const bool numberA = Decimal(a, x), numberB = Decimal(b, y);
  if (numberA != numberB) return numberA;
  // "9" comes before "10", and both before "?". Equal values fall through to the text, so "07" and
  // "7" stay separate keys.
  if (numberA && x != y) return x < y;
  return a < b;
}

std::string ShownTime(const ShiftRow& row) {
  std::string time = row.facts.eventTime.empty() ? row.logTime : row.facts.eventTime;
  // With the blank, document times and log times compare character by character in Add; a "T"
  // would sort after any blank on the same day.
  if (time.size() > 10 && time[10] == 'T') time[10] = ' ';
  return time;
}

const char* KindName(RowKind kind) {
  switch (kind) {
    case RowKind::Failure:
      return "failure";
    case RowKind::Unreadable:
      return "unreadable";
    case RowKind::Command:
      break;
  }
  return "command";
}

std::string KindKey(const ShiftRow& row) {
  if (row.kind != RowKind::Command) return KindName(row.kind);
  return row.facts.situation.empty() ? "?" : row.facts.situation;
}

void ShiftSummary::Add(const ShiftRow& row) {
  ++rows;
  if (row.kind == RowKind::Command) ++commands;
  if (row.kind == RowKind::Failure) ++failures;
  if (row.kind == RowKind::Unreadable) ++unreadable;
  if (std::any_of(row.marks.begin(), row.marks.end(), [&](const std::string& mark) {
        return std::find(secondLook.begin(), secondLook.end(), mark) != secondLook.end();
      }))
    ++marked;
  for (const auto& mark : row.marks) ++marks[mark];
  const std::string key = KindKey(row);
  ++kinds[key];
  if (row.kind == RowKind::Command && !kindNames.count(key))
    kindNames[key] = SituationName(row.facts.situation, row.facts.documentName);
  if (!row.facts.stationCode.empty()) {
    Station& station = stations[row.facts.stationCode];
    if (station.name.empty()) station.name = row.facts.stationName;
    ++station.rows;
  }
  // The span is the events' own: a row without an event time is shown at
  // the log's clock, which may run apart from the stations' clocks.
  std::string time = row.facts.eventTime;
  if (time.size() > 10 && time[10] == 'T') time[10] = ' ';
  if (Comparable(time)) {
    if (first.empty() || time < first) first = time;
    if (last.empty() || time > last) last = time;
  }
}

}  // namespace tq3host::report
