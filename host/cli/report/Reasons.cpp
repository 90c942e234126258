#include "host/cli/report/Reasons.h"

#include <cctype>

namespace tq3host::report {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool Holds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The number after `prefix` ("Error 2433: ..." gives "2433"), "" when none.
std::string NumberAfter(const std::string& text, const std::string& prefix) {
  if (!StartsWith(text, prefix)) return "";
  size_t end = prefix.size();
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(prefix.size(), end - prefix.size());
}

std::string FailureReason(const std::string& note) {
  if (StartsWith(note, "Error report ")) return "An error report could not be handed to the error library";
  const std::string code = NumberAfter(note, "Error ");
  if (code == "2433") return "A delivery from the cash server could not be read (error 2433)";
  if (code == "101") return "The document could not be processed or its title not sent (error 101)";
  if (!code.empty()) return "The module reported error " + code;
  if (StartsWith(note, "OnReceiveXml failed")) return "A delivery from the cash server could not be taken";
  if (StartsWith(note, "ZAV_BK:")) return "The back-office stylesheet gave no record";
  const std::string mode = NumberAfter(note, "Mode_");
  if (!mode.empty()) return "The stylesheet of situation " + mode + " gave no title";
  return "The module logged a failure";
}

std::string UnreadableReason(const std::string& note) {
  if (Holds(note, "UTF-8") || Holds(note, "encoding"))
    return "The text is not valid UTF-8: the log was damaged, or another program wrote into it";
  if (Holds(note, "log ends inside"))
    return "The log ends inside a document: the module stopped, or the file was copied while it was written";
  if (Holds(note, "longer than") || Holds(note, "too long")) return "A text too long to read";
  if (Holds(note, "time-stamped line")) return "A time-stamped line that the module does not write";
  if (Holds(note, "not a line the module writes"))
    return "A line that the module does not write: another program's, or damaged";
  if (Holds(note, "where the module writes none")) return "A document with no title command before it";
  return "The text is damaged (not well-formed XML), so it cannot be shown as a title or record";
}

}  // namespace

std::string PlainReason(const ShiftRow& row) {
  if (row.notes.empty()) return "";
  if (row.kind == RowKind::Unreadable) return UnreadableReason(row.notes.front());
  return FailureReason(row.notes.front());
}

}  // namespace tq3host::report
