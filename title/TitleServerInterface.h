#pragma once
// TORBVideoTitleServerInterface: the module's one interface class. The host
// obtains it as iTQ3ServerInterface and delivers its order documents through
// iTQ3XMLClient; the object filters them and hands each accepted document to
// its sender thread (or, in test mode, processes it before returning).
//
// Owns the log facade and the sender. Destruction (the last Release, on any
// host thread) stops the sender after the document in hand; documents still
// queued are dropped, and the log says how many.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frame/InterfaceCommon.h"
#include "logging/LogThreadUnit.h"
#include "title/SenderThread.h"

class TORBVideoTitleServerInterface : public tInterfaceCommon, public iTQ3XMLClient {
 public:
  explicit TORBVideoTitleServerInterface(int32_t aNumber);
  // Tolerates a half-built object (an Initialize that failed part-way).
  ~TORBVideoTitleServerInterface() override;

  ORB_SHARED_IUNKNOWN

  static void FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class);
  static int32_t CurrentDLLVersion() { return 1; }

  // Reads test mode and the log settings from the host, then creates the log
  // facade and the sender. A failure reaches the frame.
  int32_t Initialize() override;

  // The receiving filter; always 0, and no failure reaches the host.
  int32_t ORB_STDCALL OnReceiveXml(const char16_t* XML) override;

  // Ready when the sender's queue is empty; always 0.
  int32_t BeforeDestroy(bool& ReadyToDestroy);

 protected:
  void* QueryOwnInterface(const TGUID& iid) override;

 private:
  void Receive(const char16_t* XML);
  // Stops the sender (or hands it over when called on its own thread); the
  // number of queued documents it leaves unsent.
  size_t StopSender();

  // The log is made before the sender and freed after it has ended (or been
  // handed over): the sender uses it without a lock.
  std::unique_ptr<TLogThread> LogThread;
  std::unique_ptr<TSenderThread> Sender;
  // Set once, when destruction begins; the sender is asked to stop with it.
  std::atomic<bool> InDestroy{false};
};
