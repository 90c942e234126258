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
#include <string>
#include <vector>

#include "host/cli/report/LogLines.h"
#include "title/xml/XmlPtr.h"

namespace tq3host::report {

// Where a text stands in the log.
struct LogPlace {
  std::string part;  // the file or archive entry
  uint64_t line = 0;
};

enum class EntryKind {
  Marker,           // the time alone: a title command was sent
  Start,            // "Interface initialized ...": the module started logging
  Received,         // "OnReceiveXml: <document>": a delivery accepted
  Failure,          // "Error N: text" or "OnReceiveXml failed: text"
  ReportFailed,     // "Error report N ended with: text"
  TransformFailed,  // "Mode_N: text" or "ZAV_BK: text": a stylesheet that gave nothing
  Message,          // another line the module writes ("> Destroy")
  Xml,              // an XML text without a time stamp
  Printing,         // "<Printing is complete>"
  Unreadable,       // text the report cannot read
};

struct LogEntry {
  EntryKind kind = EntryKind::Unreadable;
  LogPlace place;
  std::string logTime;  // "2026-12-24 09:02:57.203", "" for texts without a stamp
  int32_t code = 0;     // Failure and ReportFailed: the error code, 0 when it has none
  std::string text;     // the message after the stamp; Unreadable: the text, cut when long
  std::string reason;   // Unreadable: why it cannot be read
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
  void ReadUnreadable(const LogLine& first, std::string reason, LogEntry& entry);
  void FailXml(std::vector<LogLine>& kept, std::string reason, LogEntry& entry);

  LineReader& lines_;
  std::string part_;
};

// "dd.mm.yyyy hh:mm:ss:zzz" at the start of `line` (any one separator
// between the time fields, as the system's settings give it), followed by
// the end of the line or a blank: true, with the time as
// "yyyy-mm-dd hh:mm:ss.zzz".
bool ReadLogTime(const std::string& line, std::string& time);

}  // namespace tq3host::report
