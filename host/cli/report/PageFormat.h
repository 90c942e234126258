#pragma once
// The data the report page's writer hands its script, defined once. Every
// record is a JSON array whose elements stand in the order of its field
// list; the page opens with a table that gives the script each field's
// position by these names (ROW.person, SUMMARY.first), so the script never
// spells a position of its own.
#include <cstddef>
#include <span>
#include <string>

namespace tq3host::report {

// A row of the shift.
enum class RowField : size_t {
  number,
  kind,  // "command", "failure", "unreadable"
  key,   // the kind of event: the situation, or "failure", "unreadable"
  eventTime,
  written,       // the log's time
  writtenAfter,  // a row without a time of its own: the log's time before it
  station,
  stationName,   // null when the summary's name for the station
  event,         // the event's name; null when the summary's name for its kind
  documentName,  // the host's name for the event; null when the same as the event's
  person,
  manager,
  table,
  order,
  sum,  // the order's sum in hundredths; null when unknown
  worth,
  takings,
  voids,
  discounts,
  surcharges,  // positive discounts (a service charge), as a positive value; 0 when none
  deletedOrder,
  deletedPrecheck,
  changes,  // plain words
  marks,    // mark ids
  reason,   // why a failure or unreadable row is one, in plain words
  notes,    // the log's own texts for it
  place,    // "part:line"
};
inline constexpr const char* kRowFields[] = {
    "number",    "kind",        "key",          "eventTime",       "written", "writtenAfter",
    "station",   "stationName", "event",        "documentName",    "person",  "manager",
    "table",     "order",       "sum",          "worth",           "takings", "voids",
    "discounts", "surcharges",  "deletedOrder", "deletedPrecheck", "changes", "marks",
    "reason",    "notes",       "place",
};

// The shift as a whole, written after its rows.
enum class SummaryField : size_t {
  rows,
  commands,
  failures,
  unreadable,
  starts,
  first,  // the span of the event times
  last,
  firstWritten,  // the span of the log's times
  lastWritten,
  coverage,  // what the logs lack of the shift, in plain words; "" for a whole shift
  stations,  // [StationField...]
  kinds,     // [KindField...]
  marks,     // [MarkField...], in the order of the mark table
  parts,     // the log files read, oldest first
  video,     // the address of a recording, with {station}, {time} and {offset}; "" for none
  docsPerBlock,
  levels,      // the log level of every start line read, in log order
  incomplete,  // true when a part of the log was written at level 1: voids and discounts are incomplete
  notices,     // what the set of log files read lacks or holds twice, in plain words
};
inline constexpr const char* kSummaryFields[] = {
    "rows",         "commands",     "failures", "unreadable", "starts",  "first", "last",
    "firstWritten", "lastWritten",  "coverage", "stations",   "kinds",   "marks", "parts",
    "video",        "docsPerBlock", "levels",   "incomplete", "notices",
};

enum class StationField : size_t { code, name, rows };
inline constexpr const char* kStationFields[] = {"code", "name", "rows"};

enum class KindField : size_t { key, name, rows };
inline constexpr const char* kKindFields[] = {"key", "name", "rows"};

enum class MarkField : size_t { id, label, rows, secondLook };
inline constexpr const char* kMarkFields[] = {"id", "label", "rows", "secondLook"};

// A row's documents, kept compressed in blocks of docsPerBlock rows: each
// block is a JSON array with one [DocField...] per row, deflated (zlib) and
// written in base64.
enum class DocField : size_t { title, record, logText };
inline constexpr const char* kDocFields[] = {"title", "record", "logText"};

struct FieldTable {
  const char* name;  // as the script knows it
  std::span<const char* const> fields;
  size_t count;  // the enum's size, checked against the list
};
inline constexpr FieldTable kPageFormat[] = {
    {"ROW", kRowFields, static_cast<size_t>(RowField::place) + 1},
    {"SUMMARY", kSummaryFields, static_cast<size_t>(SummaryField::notices) + 1},
    {"STATION", kStationFields, static_cast<size_t>(StationField::rows) + 1},
    {"KIND", kKindFields, static_cast<size_t>(KindField::rows) + 1},
    {"MARK", kMarkFields, static_cast<size_t>(MarkField::secondLook) + 1},
    {"DOC", kDocFields, static_cast<size_t>(DocField::logText) + 1},
};

consteval bool EveryTableComplete() {
  for (const auto& table : kPageFormat)
    if (table.fields.size() != table.count) return false;
  return true;
}
static_assert(EveryTableComplete(), "every field of the page's format has a name");

// The script's tables of positions: "var ROW = {number: 0, ...};" and so on.
std::string FormatScript();

}  // namespace tq3host::report
