#pragma once
// The worker of the title service: takes the accepted order documents one at a
// time in arrival order and runs each through the title pipeline, on a
// thread of its own (or, in test mode, on the host's delivering thread).
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "frame/DetachedHostWork.h"
#include "logging/LogVocabulary.h"
#include "platform/critical_section.h"
#include "platform/event.h"
#include "platform/thread.h"
#include "title/TitlePipeline.h"

class TLogThread;

class TSenderThread {
 public:
  // Starts the thread once every field exists. `log` (its test mode too) is
  // the owner's and outlives the sender unless the owner hands the sender
  // over with Abandon.
  TSenderThread(TLogThread& log, int32_t dllVersion);
  // Requests the stop and waits until the thread has ended (unless called on
  // the thread itself); entries still queued are discarded.
  ~TSenderThread();
  TSenderThread(const TSenderThread&) = delete;
  TSenderThread& operator=(const TSenderThread&) = delete;

  // Host threads: hands on an accepted order document and wakes the loop.
  // Queued under cs; in test mode processed at once instead, one thread at a
  // time, a failure reported with kDocumentFailedCode and ending here. A delivery made from
  // inside that processing on the same thread (a host delivering again from
  // its query handler) is queued.
  void Deliver(TAcceptedXml document);
  size_t QueuedCount();

  // The owner's stop request; the document in hand is finished first.
  void Terminate();
  // Waits, waking the loop every 100 ms, until the loop has ended.
  void WaitUntilTerminated();
  bool IsSenderThread() const;
  // Called by the owner being destroyed on this very thread (a host releasing
  // from inside its query handler): the sender drops its link to the owner's
  // log, leaves its loop after the document in hand and frees itself when
  // the thread ends. Until then it is detached host work, which DONEDLL
  // waits for.
  static void Abandon(std::unique_ptr<TSenderThread> sender);

 private:
  void Execute();
  // One document through the title pipeline under the processing lock, its
  // lines logged and its command sent; marks this thread as processing.
  // Throws the document's failure (the caller reports it with kDocumentFailedCode).
  void ProcessXml(TAcceptedXml Document);
  // The title command goes out: its lines logged, then the host's query.
  void SendTitles(const TTitleOutcome& outcome);
  // Reports a failure being handled (call inside a catch block): one line at
  // level 0 in the log, then the error library; what that raises ends here.
  void ReportCaught(int32_t code, std::string_view text) noexcept;

  TLogWriter log_;  // over the owner's log, which it does not own; over none once abandoned
  const bool testMode_;
  platform::Mutex cs;  // guards XMLs only, held for single list operations
  platform::AutoResetEvent ShowEvent;
  std::atomic<bool> WasTerminated{false};
  std::atomic<bool> terminateRequested_{false};
  // Processing runs on one thread at a time (the sender, or host threads in
  // test mode). Taken before cs, never while holding it.
  platform::Mutex processCs_ ACQUIRED_BEFORE(cs);
  std::unique_ptr<TSenderThread> self_;              // set by Abandon: the thread frees the sender
  std::optional<frame::DetachedHostWork> detached_;  // set by Abandon, on the thread
  // Only the loop takes entries off the front, so the one in hand stays
  // where it is while it is processed and others are appended.
  std::deque<TAcceptedXml> XMLs GUARDED_BY(cs);
  std::optional<TTitlePipeline> pipeline_ GUARDED_BY(processCs_);
  std::unique_ptr<platform::Thread> thread_;  // started once every other member exists
};
