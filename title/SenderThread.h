#pragma once
// The worker of the title service: takes the accepted order documents one at a
// time in arrival order, attaches the previously processed document, runs the
// situation and back-office stylesheets and sends both results to the host.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "frame/DetachedHostWork.h"
#include "platform/critical_section.h"
#include "platform/event.h"
#include "platform/thread.h"
#include "title/ApplyStylesheet.h"
#include "title/xml/XmlPtr.h"

class TORBVideoTitleServerInterface;

struct TQueuedXml {
  std::u16string Text;
  int32_t Situation = 0;
};

class TSenderThread : public TStylesheetOwner {
 public:
  // Starts the thread once every field exists; the owner outlives the thread
  // unless it hands the sender over with Abandon.
  explicit TSenderThread(TORBVideoTitleServerInterface& owner);
  // Requests the stop and waits until the thread has ended (unless called on
  // the thread itself); entries still queued are discarded.
  ~TSenderThread() override;
  TSenderThread(const TSenderThread&) = delete;
  TSenderThread& operator=(const TSenderThread&) = delete;

  // Host threads: appends under cs. The caller sets ShowEvent.
  void Enqueue(std::u16string text, int32_t situation);
  size_t QueuedCount();

  // Test mode, on the host's calling thread: processes the document at once,
  // one thread at a time; a failure is reported with 101 and ends here. A
  // delivery made from inside that processing on the same thread (a host
  // delivering again from its query handler) is queued instead.
  void ProcessNow(const std::u16string& text, int32_t situation);

  // The owner's stop request; the document in hand is finished first.
  void Terminate();
  // Waits, waking the loop every 100 ms, until the loop has ended.
  void WaitUntilTerminated();
  bool IsSenderThread() const;
  // Called by the owner being destroyed on this very thread (a host releasing
  // from inside its query handler): the sender drops its owner link, leaves
  // its loop after the document in hand and frees itself when the thread
  // ends. Until then it is detached host work, which DONEDLL waits for.
  static void Abandon(std::unique_ptr<TSenderThread> sender);

  // Reports a failure being handled (call inside a catch block): one line at
  // level 0 in the log, then the error library; what that raises ends here.
  void ReportFailure(int32_t code, const std::u16string& text) noexcept;

  // TStylesheetOwner: the transformations run on the processing thread.
  bool TestMode() const override;
  void LogMessage(int32_t level, const std::u16string& msg) override;

  TORBVideoTitleServerInterface* Intf;  // the owner, not owned; empty once abandoned
  platform::CriticalSection cs;         // guards XMLs only, held for single list operations
  platform::AutoResetEvent ShowEvent;
  std::deque<TQueuedXml> XMLs;  // guarded by cs
  std::atomic<bool> WasTerminated{false};
  // The last document whose processing ran to its end, without its declaration.
  std::u16string PrevXML;

 private:
  void Execute();
  bool StopRequested() const;
  // Processes under the processing lock; marks this thread as processing.
  void ProcessLocked(const TQueuedXml& item);
  void ProcessXml(const std::u16string& Text, int32_t Situation);
  // The text to transform: the document with PrevXML attached (as a line,
  // or inside the root when the line does not fit), or the document alone
  // when neither is well-formed but the document is (reported with 101).
  // Parsed gets the text's document when it had to be parsed to choose it.
  std::u16string WithPrevious(const std::u16string& Text, xml::DocPtr& Parsed);
  void SendTitles(const std::u16string& Title, const std::u16string& Record);
  void Log(int32_t level, const std::u16string& msg) noexcept;

  std::atomic<bool> terminateRequested_{false};
  // Processing runs on one thread at a time (the sender, or host threads in
  // test mode). Taken before cs, never while holding it.
  platform::CriticalSection processCs_;
  TStylesheetTransformer transformer_;               // holds the cached COMMON block
  std::unique_ptr<TSenderThread> self_;              // set by Abandon: the thread frees the sender
  std::optional<frame::DetachedHostWork> detached_;  // set by Abandon, on the thread
  std::unique_ptr<platform::Thread> thread_;         // last: starts after, ends before the rest
};
