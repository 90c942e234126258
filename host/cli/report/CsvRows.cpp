/*
 * Writes a header on construction and then one numbered line for each row passed to Add. The
 * fields in Add are matched to kColumns by position alone, so a column added, moved or removed in
 * one must change in the other. All fields pass through Quoted, with a flag that tells numbers
 * from text. The stream is held by reference and must outlive the object.
 */
#include "host/cli/report/CsvRows.h"

#include <string>
#include <vector>

#include "host/cli/report/Amounts.h"
#include "host/cli/report/PlainWords.h"
#include "host/cli/report/Reasons.h"
#include "host/cli/report/SecondLook.h"
#include "host/cli/report/ShiftSummary.h"

namespace tq3host::report {

namespace {

constexpr const char* kColumns[] = {"number",
                                    "kind",
                                    "event time",
                                    "written",
                                    "station",
                                    "station name",
                                    "event",
                                    "person",
                                    "manager",
                                    "table",
                                    "order",
                                    "sum",
                                    "worth",
                                    "takings",
                                    "voids",
                                    "discounts",
                                    "surcharges",
                                    "deleted order",
                                    "deleted pre-check",
                                    "what changed",
                                    "marks",
                                    "reason",
                                    "log text",
                                    "place"};

// The apostrophe goes in before the quoting, so the text =a,b becomes "'=a,b" with the quotes
// around it all. A number skips that step: -12.50 stays as it is, while the same characters in a
// text field get an apostrophe.
std::string Quoted(std::string text, bool number = false) {
  if (!number && !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    text.insert(text.begin(), '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The glue is left out while the result is still empty, so empty texts at the front leave no
// trace; a later empty text still adds its glue.
std::string Joined(const std::vector<std::string>& texts, const char* glue) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : glue) + t;
  return out;
}

// The field's type picks the overload: an optional that holds zero is written as "0.00" and an
// absent one as an empty field, while a plain zero is left empty.
std::string Money(const std::optional<int64_t>& value) { return value ? FormatMoney(*value) : ""; }
std::string Money(int64_t value) { return value ? FormatMoney(value) : ""; }

// Labels follow the order of the ids; an id that matches no rule is silently left out.
std::string MarkLabels(const std::vector<std::string>& ids) {
  std::vector<std::string> labels;
  for (const auto& id : ids)
    for (const auto& rule : kSecondLookRules)
      if (id == rule.id) labels.emplace_back(rule.label);
  return Joined(labels, "; ");
}

}  // namespace

CsvRows::CsvRows(std::ostream& out, bool byteOrderMark) : out_(out) {
  // The mark has to be the very first bytes of the output, so it goes in front of the first column
  // name.
  std::string line = byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const char* column : kColumns) line += (column == kColumns[0] ? "" : ",") + Quoted(column);
  out_ << line << "\r\n";
}

void CsvRows::Add(const ShiftRow& row) {
  const EventFacts& f = row.facts;
  const RowWorth& w = row.worth;
  std::string eventTime = f.eventTime;
  // A date written as YYYY-MM-DD takes ten characters, so index 10 holds the T before the time.
  // Text of another shape is passed on unchanged.
  if (eventTime.size() > 10 && eventTime[10] == 'T') eventTime[10] = ' ';
  // The flag beside each value is the `number` argument of Quoted. The written time falls back to
  // writtenAfter when the row has no log time, and the log text follows the notes after a line
  // break, which makes Quoted wrap that field.
  const std::vector<std::pair<std::string, bool>> fields = {
      {std::to_string(++number_), true},
      {KindName(row.kind), false},
      {eventTime, false},
      {row.logTime.empty() ? row.writtenAfter : row.logTime, false},
      {f.stationCode, false},
      {f.stationName, false},
      {SituationName(f.situation, f.documentName), false},
      {f.person, false},
      {f.manager, false},
      {f.table, false},
      {f.orderNumber, false},
      {Money(w.sum), true},
      {Money(w.Total()), true},
      {Money(w.takings), true},
      {Money(w.voids), true},
      {Money(w.discounts), true},
      {Money(w.surcharges), true},
      {Money(w.deletedOrder), true},
      {Money(w.deletedPrecheck), true},
      {WithoutIsolates(Joined(w.changes, "; ")), false},
      {MarkLabels(row.marks), false},
      {PlainReason(row), false},
      {Joined(row.notes, "\n") + (row.logText.empty() ? "" : "\n" + row.logText), false},
      {row.place.part + ":" + std::to_string(row.place.line), false},
  };
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i)
    line += (i ? "," : "") + Quoted(fields[i].first, fields[i].second);
  out_ << line << "\r\n";
}

}  // namespace tq3host::report
