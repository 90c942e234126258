/*
 * Puts a row's recorded cause into one sentence for the report. PlainReason chooses the path: a
 * cause that carries a log line kind goes to FailureReason, one without goes to UnreadableReason.
 * None of it keeps state, so a row gives the same text each time.
 */
#include "host/cli/report/Reasons.h"

namespace tq3host::report {

namespace {

// The kind has to be set, because it is dereferenced unchecked; PlainReason tests it before
// calling.
std::string FailureReason(const NoteCause& cause) {
  switch (*cause.kind) {
    case LogLineKind::ReportFailed:
      return "An error report could not be handed to the error library";
    case LogLineKind::Failure:
      if (cause.code == kReceiveFailedCode)
        return "A delivery from the cash server could not be read (error " + std::to_string(cause.code) + ")";
      if (cause.code == kDocumentFailedCode)
        return "The document could not be processed or its title not sent (error " +
               std::to_string(cause.code) + ")";
      return "The module reported error " + std::to_string(cause.code);
    case LogLineKind::ReceiveFailed:
      return "A delivery from the cash server could not be taken";
    case LogLineKind::TransformFailed:
      // Both stylesheets log the same kind; only a cause with a situation number concerns a title.
      if (!cause.situation) return "The back-office stylesheet gave no record";
      return "The stylesheet of situation " + std::to_string(*cause.situation) + " gave no title";
    default:
      return "The module logged a failure";
  }
}

std::string UnreadableReason(Unreadable why) {
  switch (why) {
    case Unreadable::NotUtf8:
      return "The text is not valid UTF-8: the log was damaged, or another program wrote into it";
    case Unreadable::LogEnds:
      return "The log ends inside a document: the module stopped, or the file was copied while it was "
             "written";
    case Unreadable::LineTooLong:
    case Unreadable::XmlTooLong:
      return "A text too long to read";
    case Unreadable::UnknownStamped:
      return "A time-stamped line that the module does not write";
    case Unreadable::UnknownLine:
      return "A line that the module does not write: another program's, or damaged";
    // Leaves the switch for the shared last return, which also covers a value outside the enum.
    case Unreadable::NotWellFormed:
      break;
  }
  return "The text is damaged (not well-formed XML), so it cannot be shown as a title or record";
}

}  // namespace

std::string PlainReason(const ShiftRow& row) {
  if (row.notes.empty()) return "";
  // A row with notes but no kind is one whose text could not be read.
  if (!row.cause.kind) return UnreadableReason(row.cause.unreadable);
  return FailureReason(row.cause);
}

}  // namespace tq3host::report
