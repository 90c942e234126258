#pragma once
// The header of a shift report: its time span, stations and counts, added up
// row by row as the rows go out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

// Decimal numbers (situations, stations) by value, before any other text,
// which goes by text.
struct NumbersFirst {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct ShiftSummary {
  struct Station {
    std::string name;
    uint64_t rows = 0;
  };

  uint64_t rows = 0;
  uint64_t commands = 0;
  uint64_t failures = 0;
  uint64_t unreadable = 0;
  uint64_t marked = 0;                    // rows with a mark of secondLook
  uint64_t starts = 0;                    // times the module started logging
  std::string first, last;                // the earliest and latest event time
  std::string firstWritten, lastWritten;  // the log's first and last time read
  std::string coverage;  // what the logs lack of the shift, in plain words; "" for a whole shift
  std::map<std::string, Station, NumbersFirst> stations;  // by station number, rows that name one
  // Rows by kind: the situation's number for title commands ("?" when the
  // log does not tell), "failure", "unreadable".
  std::map<std::string, uint64_t, NumbersFirst> kinds;
  std::map<std::string, std::string> kindNames;
  std::map<std::string, uint64_t> marks;  // rows by mark id
  std::vector<std::string> secondLook;    // the mark ids that count as a second look
  std::vector<std::string> parts;         // the log files read, oldest first
  // About the set of log files read, in plain words: files given twice,
  // texts held twice, rotated files missing, hours without a line.
  std::vector<std::string> notices;
  std::vector<int32_t> levels;  // the log level of every start line read, in log order
  // A part of the log keeps only the titles and records (level 1): its
  // voids and discounts are what the titles show.
  bool incomplete = false;

  void Add(const ShiftRow& row);
};

// The time a row is shown at: the event's own when the documents give it,
// else when the module logged it ("T" between date and time as a blank).
std::string ShownTime(const ShiftRow& row);

// The name of a row's kind: "command", "failure" or "unreadable".
const char* KindName(RowKind kind);
// The kind key of a row as ShiftSummary::kinds counts it: the situation of a
// command ("?" when unknown), else the kind's name.
std::string KindKey(const ShiftRow& row);

}  // namespace tq3host::report
