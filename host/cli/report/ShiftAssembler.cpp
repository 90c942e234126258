#include "host/cli/report/ShiftAssembler.h"

#include "host/cli/report/EventFacts.h"
#include "host/cli/report/SecondLook.h"

namespace tq3host::report {

namespace {

// Rows that wait behind an open title command; past this many the command
// gets nothing more, so the rows held stay few.
constexpr size_t kMaxHeld = 1000;
// How many entries a failure waits for its error report's line.
constexpr uint64_t kReportWindow = 64;

// A row of one log line: its place, its time and the cause of its note.
ShiftRow RowOf(RowKind kind, const LogEntry& e) {
  ShiftRow row;
  row.kind = kind;
  row.place = e.place;
  row.logTime = e.logTime;
  row.cause = NoteCause::Of(e);
  return row;
}

}  // namespace

void ShiftAssembler::Add(LogEntry&& e) {
  XmlFacts xml = e.kind == LogLineKind::Xml ? ReadXmlText(e.docs) : XmlFacts{};
  Add(std::move(e), std::move(xml));
}

void ShiftAssembler::Add(LogEntry&& e, XmlFacts&& xml) {
  ++entries_;
  if (!e.kind) {
    // A title or record that cannot be read still takes its place, so the
    // next text is not taken for it; the unreadable row follows its command.
    if (command_ && expect_ != Expect::Nothing && !e.text.empty() && e.text[0] == '<')
      expect_ = expect_ == Expect::Title ? Expect::Record : Expect::Nothing;
    ShiftRow row = RowOf(RowKind::Unreadable, e);
    row.notes = {std::move(e.reason)};
    row.logText = std::move(e.text);
    Hold(std::move(row));
    Release(false);
    return;
  }
  switch (*e.kind) {
    case LogLineKind::Sent: {
      CloseCommand();
      Held held;
      held.row.kind = RowKind::Command;
      held.row.place = e.place;
      held.row.logTime = e.logTime;
      if (document_) held.fromDocument = std::move(*document_);
      document_.reset();
      held.row.notes = std::move(notes_);
      held.row.cause = notesCause_;
      notes_.clear();
      held.open = true;
      held_.push_back(std::move(held));
      command_ = &held_.back();
      expect_ = Expect::Title;
      break;
    }
    case LogLineKind::Xml: {
      if (!xml.read) break;
      // Outside a title command the module writes XML only as the document
      // it processes, whatever that document's root; within one, an order
      // document's root tells it from the title and the record.
      const bool inCommand = command_ && expect_ != Expect::Nothing;
      if (!inCommand || xml.orderDocument) {
        CloseCommand();
        NotesAsFailure();
        document_ = std::move(xml.document);
      } else if (expect_ == Expect::Title) {
        command_->fromTitle = std::move(xml.title);
        command_->row.title = std::move(xml.indented);
        expect_ = Expect::Record;
      } else {
        command_->fromRecord = std::move(xml.record);
        command_->row.record = std::move(xml.indented);
        CloseCommand();
      }
      break;
    }
    case LogLineKind::Printing:
      CloseCommand();
      break;
    case LogLineKind::Failure:
    case LogLineKind::ReceiveFailed:
    case LogLineKind::HostCallDropped: {
      ShiftRow row = RowOf(RowKind::Failure, e);
      // The sender reports its code for the document it was processing.
      if (e.kind == LogLineKind::Failure && e.code == kDocumentFailedCode && document_ && !command_) {
        row.facts = std::move(*document_);
        document_.reset();
        if (!notes_.empty()) row.cause = notesCause_;
        row.notes = std::move(notes_);
        notes_.clear();
      }
      row.notes.push_back(std::move(e.text));
      Hold(std::move(row));
      held_.back().code = e.code;
      if (e.code != 0) held_.back().reportUntil = entries_ + kReportWindow;
      break;
    }
    case LogLineKind::ReportFailed: {
      for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->row.kind == RowKind::Failure && it->code == e.code && it->reportUntil != 0) {
          it->row.notes.push_back(std::move(e.text));
          it->reportUntil = 0;
          Release(false);
          return;
        }
      }
      ShiftRow row = RowOf(RowKind::Failure, e);
      row.notes = {std::move(e.text)};
      Hold(std::move(row));
      break;
    }
    case LogLineKind::TransformFailed:
      if (notes_.empty()) {
        notesPlace_ = e.place;
        notesTime_ = e.logTime;
        notesCause_ = NoteCause::Of(e);
      }
      notes_.push_back(std::move(e.text));
      break;
    case LogLineKind::Start:
      CloseCommand();
      NotesAsFailure();
      document_.reset();
      ++starts_;
      break;
    case LogLineKind::Received:
    case LogLineKind::PreviousInRoot:
    case LogLineKind::DestroyBegin:
    case LogLineKind::DestroyUnsent:
    case LogLineKind::DestroyEnd:
    case LogLineKind::LogDaysRefused:
      break;
  }
  Release(false);
}

void ShiftAssembler::Finish() {
  CloseCommand();
  // May add one more row, so it has to come before the final Release.
  NotesAsFailure();
  Release(true);
}

void ShiftAssembler::Hold(ShiftRow row) {
  Held held;
  held.row = std::move(row);
  held_.push_back(std::move(held));
  // The open command's own row counts too, so the 1001st row held closes it. The next Release can
  // then empty the queue up to a failure that is still waiting.
  if (held_.size() > kMaxHeld) CloseCommand();
}

void ShiftAssembler::CloseCommand() {
  if (command_) command_->open = false;
  command_ = nullptr;
  expect_ = Expect::Nothing;
}

void ShiftAssembler::NotesAsFailure() {
  if (notes_.empty()) return;
  ShiftRow row;
  row.kind = RowKind::Failure;
  row.place = notesPlace_;
  row.logTime = notesTime_;
  row.notes = std::move(notes_);
  row.cause = notesCause_;
  notes_.clear();
  if (document_) row.facts = std::move(*document_);
  document_.reset();
  Hold(std::move(row));
}

void ShiftAssembler::Complete(Held& held) {
  ShiftRow& row = held.row;
  if (row.kind == RowKind::Command) {
    row.facts = held.fromDocument;
    // The facts begin with the order document's, then take in the record's and the title's. The
    // namespace is spelled out because the member of the same name would hide the function. This
    // comes before the marks, which are judged by the facts.
    report::Complete(row.facts, held.fromRecord);
    report::Complete(row.facts, held.fromTitle);
  }
  row.marks = SecondLookMarks(row);
}

void ShiftAssembler::Release(bool all) {
  while (!held_.empty()) {
    Held& front = held_.front();
    // A front row that must wait holds back all rows behind it, even finished ones, which keeps
    // the rows in the order they were queued.
    if (!all && (front.open || entries_ < front.reportUntil)) return;
    Complete(front);
    sink_(std::move(front.row));
    held_.pop_front();
  }
}

}  // namespace tq3host::report
