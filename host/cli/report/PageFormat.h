#pragma once
// The data the report page's writer hands its script, defined once. Every
// record is a JSON array whose elements stand in the order of its field
// list; the page opens with a table that gives the script each field's
// position by these names (ROW.person, SUMMARY.first), so the script never
// spells a position of its own.
#include <cstddef>
#include <iterator>
#include <span>
#include <string>

namespace tq3host::report {

// Each record's fields are listed once, in a table that gives both the enum
// the writer uses and the names the script knows, so that the two cannot
// drift apart: X(field) for every field, in order.
#define TQ3_PAGE_FIELD(field) field,
#define TQ3_PAGE_NAME(field) #field,
#define TQ3_PAGE_RECORD(Enum, names, LIST)           \
  enum class Enum : size_t { LIST(TQ3_PAGE_FIELD) }; \
  inline constexpr const char* names[] = {LIST(TQ3_PAGE_NAME)};

// clang-format off
// A row of the shift.
#define TQ3_ROW_FIELDS(X)                                                                     \
  X(number)                                                                                   \
  X(kind)              /* "command", "failure", "unreadable" */                               \
  X(key)               /* the kind of event: the situation, or "failure", "unreadable" */     \
  X(eventTime)                                                                                \
  X(written)           /* the log's time */                                                   \
  X(writtenAfter)      /* a row without a time of its own: the log's time before it */        \
  X(station)                                                                                  \
  X(stationName)       /* null when the summary's name for the station */                     \
  X(event)             /* the event's name; null when the summary's name for its kind */      \
  X(documentName)      /* the host's name for the event; null when the same as the event's */ \
  X(person)                                                                                   \
  X(manager)                                                                                  \
  X(table)                                                                                    \
  X(order)                                                                                    \
  X(sum)               /* the order's sum in hundredths; null when unknown */                 \
  X(worth)                                                                                    \
  X(takings)                                                                                  \
  X(voids)                                                                                    \
  X(discounts)                                                                                \
  X(surcharges)        /* positive discount amounts, in hundredths; null or 0 when none */    \
  X(deletedOrder)                                                                             \
  X(deletedPrecheck)                                                                          \
  X(changes)           /* plain words */                                                      \
  X(marks)             /* mark ids */                                                         \
  X(reason)            /* why a failure or unreadable row is one, in plain words */           \
  X(notes)             /* the log's own texts for it */                                       \
  X(place)             /* "part:line" */
TQ3_PAGE_RECORD(RowField, kRowFields, TQ3_ROW_FIELDS)

// The shift as a whole, written after its rows.
#define TQ3_SUMMARY_FIELDS(X)                                                                                 \
  X(rows)                                                                                                     \
  X(commands)                                                                                                 \
  X(failures)                                                                                                 \
  X(unreadable)                                                                                               \
  X(starts)                                                                                                   \
  X(first)          /* the span of the event times */                                                         \
  X(last)                                                                                                     \
  X(firstWritten)   /* the span of the log's times */                                                         \
  X(lastWritten)                                                                                              \
  X(coverage)       /* what the logs lack of the shift, in words; "" for a whole one */                       \
  X(stations)       /* [StationField...] */                                                                   \
  X(kinds)          /* [KindField...] */                                                                      \
  X(marks)          /* [MarkField...], in the order of the mark table */                                      \
  X(parts)          /* the log files read, oldest first */                                                    \
  X(video)          /* a recording's address, with {station}, {time}, {offset}; "" for none */                \
  X(docsPerBlock)                                                                                             \
  X(levels)         /* the log level of every start line read, in log order */                                \
  X(incomplete)     /* a part of the log holds only titles and records: voids and discounts are incomplete */ \
  X(notices)        /* what the set of log files read lacks or holds twice, in plain words */
TQ3_PAGE_RECORD(SummaryField, kSummaryFields, TQ3_SUMMARY_FIELDS)
// clang-format on

#define TQ3_STATION_FIELDS(X) X(code) X(name) X(rows)
TQ3_PAGE_RECORD(StationField, kStationFields, TQ3_STATION_FIELDS)

#define TQ3_KIND_FIELDS(X) X(key) X(name) X(rows)
TQ3_PAGE_RECORD(KindField, kKindFields, TQ3_KIND_FIELDS)

#define TQ3_MARK_FIELDS(X) X(id) X(label) X(rows) X(secondLook)
TQ3_PAGE_RECORD(MarkField, kMarkFields, TQ3_MARK_FIELDS)

// A row's documents, kept compressed in blocks of docsPerBlock rows: each
// block is a JSON array with one [DocField...] per row, deflated (zlib) and
// written in base64.
#define TQ3_DOC_FIELDS(X) X(title) X(record) X(logText)
TQ3_PAGE_RECORD(DocField, kDocFields, TQ3_DOC_FIELDS)

#undef TQ3_PAGE_RECORD
#undef TQ3_PAGE_NAME
#undef TQ3_PAGE_FIELD

struct FieldTable {
  const char* name;  // as the script knows it
  std::span<const char* const> fields;
};
inline constexpr FieldTable kPageFormat[] = {
    {"ROW", kRowFields},   {"SUMMARY", kSummaryFields}, {"STATION", kStationFields},
    {"KIND", kKindFields}, {"MARK", kMarkFields},       {"DOC", kDocFields},
};

// The script's tables of positions: "var ROW = {number: 0, ...};" and so on.
std::string FormatScript();

}  // namespace tq3host::report
