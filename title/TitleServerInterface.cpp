#include "title/TitleServerInterface.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "orbvidt_version.h"
#include "platform/codepage.h"
#include "title/DeliveryFilter.h"
#include "title/FailureReport.h"
#include "title/xml/XmlEngine.h"

namespace {

constexpr char kDescription[] = "ORB Video Title cash server interface";

// Holds a reference for the length of a host call, so that a host releasing
// its last reference from inside its query handler cannot free the object
// under the call.
class CallReference {
 public:
  explicit CallReference(TORBVideoTitleServerInterface& object) : object_(object) { object_.AddRef(); }
  ~CallReference() { object_.Release(); }
  CallReference(const CallReference&) = delete;
  CallReference& operator=(const CallReference&) = delete;

 private:
  TORBVideoTitleServerInterface& object_;
};

}  // namespace

TORBVideoTitleServerInterface::TORBVideoTitleServerInterface(int32_t aNumber) : tInterfaceCommon(aNumber) {}

TORBVideoTitleServerInterface::~TORBVideoTitleServerInterface() {
  if (InDestroy.exchange(true)) return;
  // The sender starts no other document from here on.
  if (Sender) Sender->Terminate();
  const TLogWriter log(LogThread.get());
  log.DestroyBegin();
  const size_t unsent = StopSender();
  // The queue goes with the object; the operator sees that titles were lost.
  if (unsent > 0) log.DestroyUnsent(unsent);
  log.DestroyEnd();
  // Detached first: the facade writes out what is queued while it is freed,
  // and nothing may log into it meanwhile.
  std::unique_ptr<TLogThread> detached = std::move(LogThread);
}

size_t TORBVideoTitleServerInterface::StopSender() {
  if (!Sender) return 0;
  if (Sender->IsSenderThread()) {
    // Released from inside the query handler of the sender's own document:
    // it cannot wait for itself. The sender finishes that document (still
    // first in the queue) without its owner and frees itself when its thread
    // ends.
    const size_t queued = Sender->QueuedCount();
    TSenderThread::Abandon(std::move(Sender));
    return queued > 0 ? queued - 1 : 0;
  }
  Sender->Terminate();
  Sender->WaitUntilTerminated();
  const size_t unsent = Sender->QueuedCount();
  Sender.reset();
  return unsent;
}

void TORBVideoTitleServerInterface::FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class) {
  tInterfaceCommon::FillDLLInfo(DLLInfo, Class);
  const size_t length = std::min(sizeof kDescription - 1, sizeof DLLInfo.Description.Text);
  DLLInfo.Description.Length = static_cast<uint8_t>(length);
  std::memcpy(DLLInfo.Description.Text, kDescription, length);
}

int32_t TORBVideoTitleServerInterface::Initialize() {
  const bool testMode = GetIntSysParameter(0, "#SYS#TestMode", 0) != 0;
  std::u16string logName = platform::AnsiToUtf16(GetStrSetting(0, ""));
  const int32_t logLevel = GetIntSetting(1, 0);
  // Setting 2, the days of daily archives; a text that is no such number
  // keeps the numbered files, and the log says so.
  const std::string logDaysText = GetStrSetting(2, "");
  const std::optional<int32_t> logDays = ReadLogDays(logDaysText);
  LogThread = std::make_unique<TLogThread>(logLevel, std::move(logName), testMode, logDays.value_or(0));
  Sender = std::make_unique<TSenderThread>(*LogThread, CurrentDLLVersion());
  const TLogWriter log(LogThread.get());
  log.Start(CurrentDLLVersion(), ORBVIDT_VERSION, LogThread->LogLevel());
  if (!logDays) log.LogDaysRefused(platform::Utf16ToUtf8(platform::AnsiToUtf16(logDaysText)));
  return 0;
}

int32_t ORB_STDCALL TORBVideoTitleServerInterface::OnReceiveXml(const char16_t* XML) {
  CallReference hold(*this);
  // A delivery answers 0 whatever happens; a failure leaves a line in the log.
  return frame::GuardedCall(
      kResultOk,
      [this](const std::u16string& message) {
        TLogWriter(LogThread.get()).ReceiveFailed(platform::Utf16ToUtf8(message));
      },
      [&] {
        Receive(XML);
        return kResultOk;
      });
}

void TORBVideoTitleServerInterface::Receive(const char16_t* XML) {
  xml::InitXmlEngine();
  if (!XML || !Sender) return;
  const std::u16string_view delivery(XML);
  std::optional<TAcceptedXml> accepted;
  try {
    accepted = ReadDelivery(delivery);
  } catch (...) {
    ReportCaughtFailure(TLogWriter(LogThread.get()), kReceiveFailedCode,
                        "Exception processing XML: " + platform::Utf16ToUtf8(delivery));
    return;
  }
  if (!accepted) return;
  TLogWriter(LogThread.get()).Received(accepted->Payload);
  Sender->Deliver(std::move(*accepted));
}

int32_t TORBVideoTitleServerInterface::BeforeDestroy(bool& ReadyToDestroy) {
  ReadyToDestroy = !Sender || Sender->QueuedCount() == 0;
  return 0;
}

void* TORBVideoTitleServerInterface::QueryOwnInterface(const TGUID& iid) {
  if (iid == IID_iTQ3XMLClient) return static_cast<iTQ3XMLClient*>(this);
  return nullptr;
}
