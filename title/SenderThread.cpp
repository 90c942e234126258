#include "title/SenderThread.h"

#include <string>

#include "frame/HostCall.h"
#include "frame/XmlQuery.h"
#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"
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
    : log_(&log), testMode_(log.TestMode()), pipeline_(*this, dllVersion) {
  thread_ = std::make_unique<platform::Thread>([this] { Execute(); });
}

TSenderThread::~TSenderThread() {
  Terminate();
  // thread_ goes first among the members: it joins before anything the loop
  // uses is freed.
}

void TSenderThread::Deliver(TAcceptedXml document) {
  if (testMode_ && tProcessingSender != this) {
    try {
      ProcessLocked(document);
    } catch (...) {
      Report(101, HandledExceptionMessage());
    }
  } else {
    xml::DocPtr spare;
    platform::Lock lock(cs);
    if (XMLs.size() >= kQueuedTrees) spare = std::move(document.Tree);
    XMLs.push_back(std::move(document));
  }
  ShowEvent.Set();
}

size_t TSenderThread::QueuedCount() {
  platform::Lock lock(cs);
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
  self->log_ = nullptr;
  self->terminateRequested_ = true;
  self->self_ = std::move(sender);
}

void TSenderThread::Report(int32_t code, const std::u16string& text) noexcept {
  ReportHandledFailure(log_, code, text);
}

bool TSenderThread::TestMode() const { return testMode_; }

bool TSenderThread::LogEnabled(int32_t Level) const { return log_ && log_->Enabled(Level); }

void TSenderThread::LogMessage(int32_t Level, std::string_view Msg) { LogWithTime(log_, Level, Msg); }

void TSenderThread::Log(int32_t Level, std::string_view Msg) {
  if (!LogEnabled(Level)) return;
  try {
    log_->Log(Level, platform::Utf8ToUtf16(Msg));
  } catch (...) {
    // Only converting the text can fail (memory); the log itself never raises.
  }
}

void TSenderThread::ReportFailure(int32_t Code, const std::u16string& Text) { Report(Code, Text); }

void TSenderThread::SendCommand(std::string_view Command) { SendXmlQuery(Command); }

void TSenderThread::Execute() {
  xml::InitXmlEngine();
  while (!terminateRequested_) {
    try {
      if (QueuedCount() == 0) ShowEvent.Wait(kIdleWakeMs);
      TAcceptedXml* item = nullptr;
      {
        platform::Lock lock(cs);
        if (!XMLs.empty()) item = &XMLs.front();
      }
      if (!item) continue;
      try {
        ProcessLocked(*item);
      } catch (...) {
        Report(101, HandledExceptionMessage());
      }
      // A failed document leaves the queue too: it is reported, never retried.
      // What it still holds is freed outside the lock.
      TAcceptedXml done;
      platform::Lock lock(cs);
      done = std::move(XMLs.front());
      XMLs.pop_front();
    } catch (...) {
      Report(101, HandledExceptionMessage());
    }
  }
  // Abandoned, the sender frees itself here, on its own thread.
  std::unique_ptr<TSenderThread> self = std::move(self_);
  WasTerminated = true;
}

void TSenderThread::ProcessLocked(TAcceptedXml& item) {
  platform::Lock lock(processCs_);
  ProcessingMark mark(this);
  // A host failing where nothing can pass its failure on (releasing a
  // reference, freeing the answer) still leaves a line.
  const frame::HostFailureLog hostFailures([this](std::string_view line) { LogWithTime(log_, 0, line); });
  pipeline_.ProcessXml(item);
}
