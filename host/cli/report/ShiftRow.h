#pragma once
// One row of the shift report: a title command, a failure the log recorded,
// or log text that cannot be read, with what the report shows of it.
#include <cstdint>
#include <string>
#include <vector>

#include "host/cli/report/LogEntries.h"

namespace tq3host::report {

enum class RowKind { Command, Failure, Unreadable };

// The kind of object the event's last change record is about.
enum class ChangeKind { None, Line, Void, Discount, Payment, Check, Other };

struct LastChange {
  ChangeKind kind = ChangeKind::None;
  bool added = false;
  bool deleted = false;
  bool negative = false;  // a payment of a negative amount: money given back
};

// What the documents tell of an event; every text "" when unknown.
struct EventFacts {
  std::string situation;     // decimal
  std::string documentName;  // the host's own name for the event
  std::string eventTime;     // as the document gives it
  std::string stationCode;
  std::string stationName;
  std::string person;   // logged in at the station
  std::string manager;  // who confirmed the last change
  std::string table;    // the order's name, "from -> to" for a move
  std::string orderNumber;
  std::string sum;  // in currency units, "16.90"
  LastChange change;
};

struct ShiftRow {
  RowKind kind = RowKind::Command;
  LogPlace place;
  std::string logTime;  // "yyyy-mm-dd hh:mm:ss.zzz", "" when the log gives none
  EventFacts facts;
  std::string title;               // indented XML; "" when the log holds none
  std::string record;              // indented XML; "" when the log holds none
  std::vector<std::string> notes;  // failures, and what could not be read
  std::string logText;             // an unreadable row: the text as the log holds it, cut when long
  std::vector<std::string> marks;  // the second-look marks that apply
};

}  // namespace tq3host::report
