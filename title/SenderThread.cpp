#include "title/SenderThread.h"

#include <string>

#include "frame/HostCall.h"
#include "frame/XmlQuery.h"
#include "logging/LogThreadUnit.h"
#include "title/FailureReport.h"
#include "title/xml/XmlEngine.h"

namespace {

constexpr uint32_t kIdleWakeMs = 60000;
constexpr uint32_t kStopPollMs = 100;
// A document queued behind this many keeps only its text: the parsed trees
// a long queue would hold take many times the texts' memory.
constexpr size_t kQueuedTrees = 16;

// The sender whose document this thread is processing, if any: a delivery
// made from inside that processing is queued rather than processed nested.
thread_local const TSenderThread* tProcessingSender = nullptr;

class ProcessingMark {
 public:
  explicit ProcessingMark(const TSenderThread* sender) : previous_(tProcessingSender) {
    tProcessingSender = sender;
  }
  ~ProcessingMark() { tProcessingSender = previous_; }
  ProcessingMark(const ProcessingMark&) = delete;
  ProcessingMark& operator=(const ProcessingMark&) = delete;

 private:
  const TSenderThread* previous_;
};

}  // namespace

TSenderThread::TSenderThread(TLogThread& log, int32_t dllVersion)
    : log_(&log), testMode_(log.TestMode()), pipeline_(std::in_place, log.TestMode(), dllVersion) {
  thread_ = std::make_unique<platform::Thread>([this] { Execute(); });
}

TSenderThread::~TSenderThread() {
  Terminate();
  // The thread ends before anything it uses is freed (on the thread itself,
  // abandoned, it is let go and ends right after this).
  thread_.reset();
  // The queue and the pipeline hold XML trees and parsers: an abandoned
  // sender frees them while DONEDLL still waits for it, not while the
  // process and the XML library may be ending.
  {
    platform::MutexLock lock(cs);
    XMLs.clear();
  }
  {
    platform::MutexLock lock(processCs_);
    pipeline_.reset();
  }
  detached_.reset();
}

void TSenderThread::Deliver(TAcceptedXml document) {
  if (testMode_ && tProcessingSender != this) {
    try {
      ProcessXml(std::move(document));
    } catch (...) {
      ReportCaught(kDocumentFailedCode, CaughtExceptionMessage());
    }
  } else {
    xml::DocPtr spare;
    platform::MutexLock lock(cs);
    if (XMLs.size() >= kQueuedTrees) spare = std::move(document.Tree);
    XMLs.push_back(std::move(document));
  }
  ShowEvent.Set();
}

size_t TSenderThread::QueuedCount() {
  platform::MutexLock lock(cs);
  return XMLs.size();
}

void TSenderThread::Terminate() {
  terminateRequested_ = true;
  ShowEvent.Set();
}

void TSenderThread::WaitUntilTerminated() {
  while (!WasTerminated) {
    ShowEvent.Set();
    thread_->WaitFor(kStopPollMs);
  }
}

bool TSenderThread::IsSenderThread() const { return thread_->IsCurrent(); }

void TSenderThread::Abandon(std::unique_ptr<TSenderThread> sender) {
  TSenderThread* self = sender.get();
  // The host may call DONEDLL as soon as this release returns: DONEDLL waits
  // for the sender's last host calls, and the module stays loaded for the
  // rest of the thread.
  self->detached_.emplace();
  self->log_ = TLogWriter();
  self->terminateRequested_ = true;
  self->self_ = std::move(sender);
}

void TSenderThread::ReportCaught(int32_t code, std::string_view text) noexcept {
  ReportCaughtFailure(log_, code, text);
}

void TSenderThread::Execute() {
  xml::InitXmlEngine();
  while (!terminateRequested_) {
    try {
      if (QueuedCount() == 0) ShowEvent.Wait(kIdleWakeMs);
      TAcceptedXml* item = nullptr;
      {
        platform::MutexLock lock(cs);
        if (!XMLs.empty()) item = &XMLs.front();
      }
      if (!item) continue;
      try {
        ProcessXml(std::move(*item));
      } catch (...) {
        ReportCaught(kDocumentFailedCode, CaughtExceptionMessage());
      }
      // A failed document leaves the queue too: it is reported, never retried.
      // What it still holds is freed outside the lock.
      TAcceptedXml done;
      platform::MutexLock lock(cs);
      done = std::move(XMLs.front());
      XMLs.pop_front();
    } catch (...) {
      ReportCaught(kDocumentFailedCode, CaughtExceptionMessage());
    }
  }
  // Abandoned, the sender frees itself here, on its own thread.
  std::unique_ptr<TSenderThread> self = std::move(self_);
  WasTerminated = true;
}

void TSenderThread::ProcessXml(TAcceptedXml Document) {
  platform::MutexLock lock(processCs_);
  ProcessingMark mark(this);
  // A host failing where nothing can pass its failure on (releasing a
  // reference, freeing the answer) still leaves a line.
  const frame::HostFailureLog hostFailures(
      [this](std::string_view what, std::string_view message) { log_.HostCallDropped(what, message); });
  TTitleOutcome outcome = pipeline_->ProcessXml(std::move(Document));
  if (outcome.PreviousLeftOut) {
    try {
      std::rethrow_exception(outcome.PreviousLeftOut);
    } catch (...) {
      ReportCaught(kDocumentFailedCode,
                   "The document goes on without its previous document, which breaks its XML: " +
                       CaughtExceptionMessage());
    }
  }
  if (outcome.PreviousInRoot) log_.PreviousInRoot();
  if (!outcome.Document.empty()) log_.Document(outcome.Document);
  for (const TFailedStylesheet& failed : outcome.FailedStylesheets)
    log_.TransformFailed(failed.Resource, failed.Message);
  if (outcome.Failure) std::rethrow_exception(outcome.Failure);
  SendTitles(outcome);
  pipeline_->KeepAsPrevious(std::move(outcome));
}

void TSenderThread::SendTitles(const TTitleOutcome& outcome) {
  log_.Sent(outcome.Titles.Title, outcome.Titles.Record);
  SendXmlQuery(outcome.Command);
}
