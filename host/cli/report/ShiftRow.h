#pragma once
// One row of the shift report: a title command, a failure the log recorded,
// or log text that cannot be read, with what the report shows of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/report/LogEntries.h"

namespace tq3host::report {

enum class RowKind { Command, Failure, Unreadable };

// The kind of object a change record is about.
enum class ChangeKind { Line, Void, Discount, Payment, Check, Other };

// One change record of the event: every record of the order document's
// change log, or the change the back-office record names, or the removed
// quantities of the title. Amounts in hundredths, quantities in thousandths.
struct Change {
  ChangeKind kind = ChangeKind::Other;
  bool added = false;
  bool deleted = false;
  bool lowered = false;  // a line's quantity went down
  bool raised = false;
  std::string item;                 // the dish, discount or payment; the operation for others
  std::optional<int64_t> from, to;  // a line's quantity before and after
  std::optional<int64_t> quantity;  // a removed line's or a void's quantity
  std::optional<int64_t> price;     // a line's unit price
  std::optional<int64_t> amount;    // a discount's, payment's, void's or check's amount
  bool precheck = false;            // a check that is a pre-check
  std::string manager;              // who confirmed it
  // A change log record as written (its name and attributes): the same
  // record in a later document of the order is the same change. For a void
  // or discount the order holds, what tells it from the order's others. For
  // a change a title or record shows, what it shows: a title may show the
  // previous document's change again.
  std::string identity;
  // A void of a line or a discount the order holds, not a change record:
  // its money counts once, in the first row of the order that shows it.
  bool held = false;
};

// What the documents tell of an event; every text "" when unknown.
struct EventFacts {
  std::string situation;     // decimal, as the module reads it ("05" is "5")
  std::string documentName;  // the host's own name for the event
  std::string eventTime;     // as the document gives it
  std::string stationCode;
  std::string stationName;
  std::string person;   // logged in at the station
  std::string manager;  // who confirmed the last change
  std::string table;    // the order's name, "from -> to" for a move
  std::string orderNumber;
  std::string orderGuid;
  std::optional<int64_t> sum;  // in hundredths
  bool purchase = false;       // a purchase order, which takes nothing
  bool fromDocument = false;   // read from the processed order document
  std::vector<Change> changes;
  std::optional<int64_t> checkAmount;  // the amount of the check the event is about
};

// What a row was worth, in hundredths; 0 where it has none of that.
struct RowWorth {
  std::optional<int64_t> sum;  // the order's sum
  int64_t takings = 0;         // an order closed
  int64_t voids = 0;           // lines removed, quantities lowered, voids
  int64_t discounts = 0;       // discounts given (as a positive value)
  int64_t surcharges = 0;      // discounts of a positive amount
  int64_t deletedOrder = 0;    // the value a deleted order had
  int64_t deletedPrecheck = 0;
  std::vector<std::string> changes;  // what changed, in plain words
  // The row's own value: what it took, lost or gave; none for a row that moved no money.
  std::optional<int64_t> Total() const;
};

// What a row's first note comes from: the kind of line the module wrote and
// what that line names, or why the text cannot be read. The plain reason is
// taken from it, never from the note's words.
struct NoteCause {
  std::optional<LogLineKind> kind;   // none: text the report cannot read
  int32_t code = 0;                  // Failure and ReportFailed: the error code
  std::optional<int32_t> situation;  // TransformFailed: the situation's stylesheet; none: the record's
  Unreadable unreadable = Unreadable::UnknownLine;  // no kind: why

  static NoteCause Of(const LogEntry& entry) {
    return {entry.kind, entry.code, entry.situation, entry.unreadable};
  }
};

struct ShiftRow {
  RowKind kind = RowKind::Command;
  LogPlace place;
  std::string logTime;  // "yyyy-mm-dd hh:mm:ss.zzz", "" when the log gives none
  EventFacts facts;
  std::string title;               // indented XML; "" when the log holds none
  std::string record;              // indented XML; "" when the log holds none
  std::vector<std::string> notes;  // failures, and what could not be read
  NoteCause cause;                 // of the first note
  std::string logText;             // an unreadable row: the text as the log holds it, cut when long
  std::vector<std::string> marks;  // the ids of the second-look marks that apply
  RowWorth worth;                  // filled once the row is complete, in the shift's order
  std::string writtenAfter;        // a row without a time of its own: the log's time before it
};

}  // namespace tq3host::report
