#pragma once
// The module's log read as the entries it writes. Each write of the log is
// one message: time-stamped lines ("dd.mm.yyyy hh:mm:ss:zzz text", the time
// alone when a title command goes out) and the texts the sender writes
// without a stamp: the document it processes, the title and the record it
// sends (each an XML text that begins with its own declaration line), and
// "<Printing is complete>". A message may hold line breaks of its own, so an
// XML text ends where the parser finds its root closed, never at a line that
// merely looks like the start of another message.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/report/LogLines.h"
#include "logging/LogVocabulary.h"
#include "title/xml/XmlPtr.h"

namespace tq3host::report {

// Where a text stands in the log.
struct LogPlace {
  std::string part;  // the file or archive entry
  uint64_t line = 0;
};

// Why text of the log cannot be read.
enum class Unreadable {
  LineTooLong,     // the rest of a line too long to read
  UnknownStamped,  // a time-stamped line the module does not write
  UnknownLine,     // not a line the module writes
  XmlTooLong,      // an XML text longer than kMaxXmlBytes
  LogEnds,         // the log ends inside an XML text
  NotUtf8,         // an XML text that is not UTF-8
  NotWellFormed,   // an XML text that is not well-formed
};

struct LogEntry {
  // The kind of line the module wrote, as the log's vocabulary reads it;
  // none for text the report cannot read.
  std::optional<LogLineKind> kind;
  Unreadable unreadable = Unreadable::UnknownLine;  // no kind: why
  LogPlace place;
  std::string logTime;  // "2026-12-24 09:02:57.203", "" for texts without a stamp
  int32_t code = 0;     // Failure and ReportFailed: the error code
  // TransformFailed: the situation whose stylesheet failed; none for the
  // back-office record's.
  std::optional<int32_t> situation;
  // The message after the stamp (a failure of ReportFailed, ReceiveFailed and
  // HostCallDropped whole; of Failure with "Error N: "); no kind: the text,
  // cut when long.
  std::string text;
  std::string reason;  // no kind: why it cannot be read, in the parser's words
  // Xml: one document per top-level element (a title may hold two); Received
  // leaves it empty.
  std::vector<xml::DocPtr> docs;
};

class EntryReader {
 public:
  // Texts longer than this are not read as XML (they are shown as
  // unreadable), so one broken text cannot take the memory of the log.
  static constexpr uint64_t kMaxXmlBytes = 16u << 20;

  EntryReader(LineReader& lines, std::string partName) : lines_(lines), part_(std::move(partName)) {}
  // The next entry, or false at the end of the part.
  bool Next(LogEntry& entry);

 private:
  void ReadXml(LogLine first, size_t offset, bool keepDocs, LogEntry& entry);
  void ReadText(const LogLine& first, size_t offset, bool limited, LogEntry& entry);
  void ReadUnreadable(const LogLine& first, Unreadable why, std::string reason, LogEntry& entry);
  void FailXml(std::vector<LogLine>& kept, Unreadable why, std::string reason, LogEntry& entry);

  LineReader& lines_;
  std::string part_;
};

}  // namespace tq3host::report
