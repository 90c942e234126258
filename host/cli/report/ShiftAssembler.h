#pragma once
// Puts the log's entries together into the rows of the report. The sender
// writes, for each document, the document (level 2), then the time alone
// when the title command goes out, then the title and the record (level 1),
// then "<Printing is complete>" (level 256); the host's thread may write its
// own lines in between. A row is handed on once nothing more can belong to
// it, in the order the rows began.
#include <deque>
#include <functional>
#include <optional>

#include "host/cli/report/EventFacts.h"
#include "host/cli/report/LogEntries.h"
#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

class ShiftAssembler {
 public:
  using Sink = std::function<void(ShiftRow&&)>;

  explicit ShiftAssembler(Sink sink) : sink_(std::move(sink)) {}

  void Add(LogEntry&& entry);
  // The same with what was read of an XML entry's documents (ReadXmlText),
  // where they were parsed; the entry's documents are not read again.
  void Add(LogEntry&& entry, XmlFacts&& xml);
  // Hands on every row still held; call at the end of the log.
  void Finish();

  // How many times the log shows the module starting.
  uint64_t Starts() const { return starts_; }

 private:
  enum class Expect { Nothing, Title, Record };
  struct Held {
    ShiftRow row;
    EventFacts fromDocument, fromRecord, fromTitle;
    bool open = false;  // a title command that may still get its title or record
    int32_t code = 0;   // a failure's error code
    // A failure waits for the line telling how its error report ended up to
    // this many entries: the host's thread writes the two lines, the sender's
    // may write between them.
    uint64_t reportUntil = 0;
  };

  void Hold(ShiftRow row);
  void CloseCommand();
  void Release(bool all);
  void NotesAsFailure();
  static void Complete(Held& held);

  Sink sink_;
  std::deque<Held> held_;
  Held* command_ = nullptr;  // the open title command, in held_
  Expect expect_ = Expect::Nothing;
  // The document the sender logged last, waiting for its title command.
  std::optional<EventFacts> document_;
  // Transformations that failed for that document.
  std::vector<std::string> notes_;
  NoteCause notesCause_;  // of the first of them
  LogPlace notesPlace_;
  std::string notesTime_;
  uint64_t starts_ = 0;
  uint64_t entries_ = 0;
};

}  // namespace tq3host::report
