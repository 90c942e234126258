#include "title/SenderThread.h"

#include <optional>
#include <string>

#include "frame/XmlQuery.h"
#include "logging/LogThreadUnit.h"
#include "standart/stdtypes/Exception.h"
#include "title/FailureReport.h"
#include "title/LogTime.h"
#include "title/PrevXml.h"
#include "title/TitleCommand.h"
#include "title/TitleServerInterface.h"
#include "title/xml/XmlDocument.h"
#include "title/xml/XmlEngine.h"

namespace {

constexpr uint32_t kIdleWakeMs = 60000;
constexpr uint32_t kStopPollMs = 100;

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

TSenderThread::TSenderThread(TORBVideoTitleServerInterface& owner)
    : Intf(&owner), transformer_(*this, TORBVideoTitleServerInterface::CurrentDLLVersion()) {
  thread_ = std::make_unique<platform::Thread>([this] { Execute(); });
}

TSenderThread::~TSenderThread() {
  Terminate();
  // thread_ goes first among the members: it joins before anything the loop
  // uses is freed.
}

void TSenderThread::Enqueue(std::u16string text, int32_t situation) {
  platform::Lock lock(cs);
  XMLs.push_back({std::move(text), situation});
}

size_t TSenderThread::QueuedCount() {
  platform::Lock lock(cs);
  return XMLs.size();
}

void TSenderThread::ProcessNow(const std::u16string& text, int32_t situation) {
  if (tProcessingSender == this) {
    Enqueue(text, situation);
    return;
  }
  try {
    ProcessLocked({text, situation});
  } catch (...) {
    ReportFailure(101, HandledExceptionMessage());
  }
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
  self->Intf = nullptr;
  self->terminateRequested_ = true;
  self->self_ = std::move(sender);
}

void TSenderThread::ReportFailure(int32_t code, const std::u16string& text) noexcept {
  ReportHandledFailure(Intf ? Intf->LogThread.get() : nullptr, code, text);
}

bool TSenderThread::TestMode() const { return Intf && Intf->LogThread && Intf->LogThread->TestMode(); }

void TSenderThread::LogMessage(int32_t level, const std::u16string& msg) {
  LogWithTime(Intf ? Intf->LogThread.get() : nullptr, level, msg);
}

void TSenderThread::Log(int32_t level, const std::u16string& msg) noexcept {
  if (Intf && Intf->LogThread) Intf->LogThread->Log(level, msg);
}

bool TSenderThread::StopRequested() const { return terminateRequested_ || (Intf && Intf->InDestroy); }

void TSenderThread::Execute() {
  xml::InitXmlEngine();
  while (!StopRequested()) {
    try {
      if (QueuedCount() == 0) ShowEvent.Wait(kIdleWakeMs);
      std::optional<TQueuedXml> item;
      {
        platform::Lock lock(cs);
        if (!XMLs.empty()) item = XMLs.front();
      }
      if (!item) continue;
      try {
        ProcessLocked(*item);
      } catch (...) {
        ReportFailure(101, HandledExceptionMessage());
      }
      // A failed document leaves the queue too: it is reported, never retried.
      platform::Lock lock(cs);
      XMLs.pop_front();
    } catch (...) {
      ReportFailure(101, HandledExceptionMessage());
    }
  }
  // Abandoned, the sender frees itself here, on its own thread.
  std::unique_ptr<TSenderThread> self = std::move(self_);
  WasTerminated = true;
}

void TSenderThread::ProcessLocked(const TQueuedXml& item) {
  platform::Lock lock(processCs_);
  ProcessingMark mark(this);
  ProcessXml(item.Text, item.Situation);
}

std::u16string TSenderThread::WithPrevious(const std::u16string& Text, xml::DocPtr& Parsed) {
  if (PrevXML.empty()) return Text;
  try {
    TAttachedXml attached = AttachPrevXml(Text, PrevXML);
    if (attached.InRoot)
      LogMessage(256,
                 u"The document's layout does not take the previous document as its third line: it is "
                 u"attached right after the root's start tag");
    Parsed = std::move(attached.Doc);
    return std::move(attached.Text);
  } catch (const EXmlError&) {
    // A document that is bad on its own fails here and keeps PrevXML; a sound
    // one goes on alone, so one bad previous document cannot fail every
    // later one.
    Parsed = xml::ParseXmlText(Text);
    ReportFailure(101, u"The document goes on without its previous document, which breaks its XML: " +
                           HandledExceptionMessage());
    return Text;
  }
}

void TSenderThread::ProcessXml(const std::u16string& Text, int32_t Situation) {
  // The document read to choose the text is the first transformation's
  // input; the second reads the text anew.
  xml::DocPtr parsed;
  const std::u16string input = WithPrevious(Text, parsed);
  Log(2, input);
  const std::u16string title = transformer_.ApplyStylesheet("Mode_" + std::to_string(Situation), input, parsed);
  const std::u16string record = transformer_.ApplyStylesheet("ZAV_BK", input, parsed);
  SendTitles(title, record);
  PrevXML = StripXmlDeclaration(Text);
}

void TSenderThread::SendTitles(const std::u16string& Title, const std::u16string& Record) {
  const std::u16string command = BuildTitleCommand(Title, Record);
  Log(1, LogTimeNow());
  if (!Title.empty()) {
    if (TestMode()) {
      Log(256, Title);
    } else {
      Log(1, Title);
      Log(1, Record);
    }
    Log(256, u"<Printing is complete>\r\n");
  }
  SendXmlQuery(command);
}
