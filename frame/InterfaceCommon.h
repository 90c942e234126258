#pragma once
// tInterfaceCommon: the base of every interface object the module hands to
// the host. It implements iTQ3ServerInterface (and so iTQ3CommonInterface)
// with a harmless answer for every method, carries the interface number,
// enters the registry on construction and leaves it on destruction, answers
// the host's information queries and offers the calls into the host.
//
// Reference counting: the count starts at 0; each interface reference handed
// out adds one; the last Release deletes the object, on whichever host thread
// releases it. Objects are made with TInterfacedObject::Make, in this module
// only by the registered class (frame/InterfaceClass.h).
//
// Failures: no exception may cross into the host. Every method of the host
// interfaces runs its body at the host boundary (frame/Boundary.h), through
// Guarded (methods with a result code: any exception gives 5, "Exception
// raised", and its message becomes the first of LastErrorParams) or
// GuardedVoid (methods without one: the exception ends there); both keep the
// host's floating-point state. An override in a derived class does the same;
// methods that only answer a constant run nothing that could fail.
//
// One more COM interface sharing the object's count: derive from it as well,
// put ORB_SHARED_IUNKNOWN in the class body (it routes that interface's
// QueryInterface, AddRef and Release to the object's) and override
// QueryOwnInterface to hand it out:
//
//   class TMine : public tInterfaceCommon, public iTQ3XMLClient {
//    public:
//     explicit TMine(int32_t aNumber) : tInterfaceCommon(aNumber) {}
//     ORB_SHARED_IUNKNOWN
//     // A delivery always answers 0: a failure is logged, never answered 5.
//     int32_t ORB_STDCALL OnReceiveXml(const char16_t* XML) override {
//       return frame::GuardedCall(
//           kResultOk, [this](const std::u16string& message) { ...log it...; },
//           [&] { ...; return kResultOk; });
//     }
//    protected:
//     void* QueryOwnInterface(const TGUID& iid) override {
//       if (iid == IID_iTQ3XMLClient) return static_cast<iTQ3XMLClient*>(this);
//       return nullptr;
//     }
//   };
//
// Calls into the host need the host services interface that the exports
// store; without it, readers give their default, host strings stay
// untouched and the host object helpers (frame/HostObjects.h) give their
// default or nil.
#include <cstdint>
#include <string>

#include "frame/Boundary.h"
#include "frame/HostObjects.h"
#include "frame/HostSlots.h"
#include "frame/InterfaceClass.h"
#include "frame/TQ3Interfaces.h"
#include "platform/critical_section.h"
#include "standart/stdtypes/InterfacedObject.h"

inline constexpr int32_t kE_POINTER = static_cast<int32_t>(0x80004003u);
// The module kind that FillDLLInfo reports.
inline constexpr int32_t kDLLtypeServerInterface = 3;

#define ORB_SHARED_IUNKNOWN                                                     \
  int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) override {   \
    return tInterfaceCommon::QueryInterface(iid, out);                          \
  }                                                                             \
  uint32_t ORB_STDCALL AddRef() override { return tInterfaceCommon::AddRef(); } \
  uint32_t ORB_STDCALL Release() override { return tInterfaceCommon::Release(); }

class tInterfaceCommon : public TInterfacedObject, public iTQ3ServerInterface {
 public:
  // Stores the number; the registry enters the object once it is made
  // (frame/Registry.h).
  explicit tInterfaceCommon(int32_t aNumber);

  const int32_t Number;

  // ---- Class-level operations (hidden by a derived class as needed) ----
  // DLLtype 3 and DLLVersion from Class's CurrentDLLVersion, which must fit
  // in 16 bits (EAssertionFailed otherwise). Nothing else is written.
  static void FillDLLInfo(tDLLInfo& DLLInfo, const tInterfaceClass& Class);
  static int32_t ProtocolVersion() { return 22; }
  static int32_t CurrentDLLVersion() { return 1; }
  static bool InfoFlag() { return false; }
  static std::string MinServerVersion() { return {}; }

  // Host system parameters, texts in the 8-bit code page. The host's value,
  // or DefValue when it refuses or there is no host services interface.
  static int32_t GetIntSysParameter(int32_t CashID, const std::string& ParamName, int32_t DefValue);
  static std::string GetStrSysParameter(int32_t CashID, const std::string& ParamName,
                                        const std::string& DefValue);

  // Host strings. Set*: an empty text leaves str untouched; otherwise the host
  // is asked for a buffer of the byte count and the bytes are copied into it
  // (no NUL). GetHostString: the UTF-8 bytes decoded; nil is empty.
  static void SetHostString(char** str, const std::u16string& s);
  static void SetHostStringFromBytes(char** str, const std::string& s);
  static std::u16string GetHostString(const char* str);
  // The same through `host`, a host services interface the caller holds (a
  // query in flight keeps its own across DONEDLL).
  static std::u16string GetHostString(IUnknown* host, const char* str);

  // ---- Operations on the object ----
  // Called once by the exports after creation; non-zero gives the object up.
  virtual int32_t Initialize() { return 0; }
  virtual std::u16string About() { return {}; }
  virtual std::u16string LinkInfo() { return {}; }

  // The interface's own settings, answered by the host for this interface.
  int32_t GetIntSetting(int32_t Index, int32_t DefValue);
  std::string GetStrSetting(int32_t Index, const std::string& DefValue);

  // The error format of err with its "%s" directives filled from
  // LastErrorParams, else the text of the code (empty for none).
  std::u16string LastInterfaceErrorText(int32_t err);
  // Sets one of the five parameters handed out by GetLastErrorParams.
  void SetLastErrorParam(int index, const std::u16string& text);
  std::u16string LastErrorParam(int index) const;

  // The registered class this object was made by; the base's defaults for an
  // object made otherwise.
  const tInterfaceClass& Class() const;

  // The read-only look at the host's own objects, asking as this object.
  tHostObjects HostObjects() { return tHostObjects(CommonInterface()); }

  // ---- IUnknown ----
  int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) override;
  uint32_t ORB_STDCALL AddRef() override {
    return frame::GuardedCall(0u, frame::kRecordNothing, [this] { return AddRefObject(); });
  }
  // The last release destroys the object, which finishes the sender's
  // document and the log.
  uint32_t ORB_STDCALL Release() override {
    return frame::GuardedCall(0u, frame::kRecordNothing, [this] { return ReleaseObject(); });
  }

  // ---- iTQ3CommonInterface ----
  void ORB_STDCALL GetErrorMessageFormat(int32_t err, char16_t* Buffer, int32_t MaxLen) override;
  void ORB_STDCALL GetLastErrorParams(tErrorParams* ErrorParams) override;
  uint32_t ORB_STDCALL TimerPeriod() override { return 0; }
  void ORB_STDCALL TimerProc() override {}
  int32_t ORB_STDCALL GetCardEventInfo(int32_t, void*, tInterfaceEventInfo*) override {
    return kFunctionNotImplemented;
  }
  int32_t ORB_STDCALL GetCardAddInfo(int32_t, int32_t, void*, void**) override {
    return kFunctionNotImplemented;
  }
  int32_t ORB_STDCALL SetCardAddInfo(int32_t, int32_t, void*, void*) override { return kResultOk; }
  int32_t ORB_STDCALL OnDoOperation(const tInterfaceOpInfo*, uint8_t*) override { return kResultOk; }
  void ORB_STDCALL OnError(const tInterfaceOnErrorInfo*) override {}
  void ORB_STDCALL GetInterfaceInfo(int32_t param, char** Info) override;
  int32_t ORB_STDCALL SetInterfaceInfo(int32_t, void*) override { return kFunctionNotImplemented; }

  // ---- iTQ3ServerInterface ----
  int32_t ORB_STDCALL CloseCashShift(const tInterfaceCashShiftInfo*) override {
    return kFunctionNotImplemented;
  }
  int32_t ORB_STDCALL CloseCommonShift(const tInterfaceCommonShiftInfo*) override {
    return kFunctionNotImplemented;
  }
  int32_t ORB_STDCALL PayTransaction(tInterfacePayTransaction*) override { return kFunctionNotImplemented; }
  int32_t ORB_STDCALL CheckTransaction(const tInterfaceCheckInfo*) override {
    return kFunctionNotImplemented;
  }
  void ORB_STDCALL OnSaveObject(void*) override {}
  int32_t ORB_STDCALL OnPrintDocument(tInterfacePrintInfo*) override { return kFunctionNotImplemented; }

  // This object as the caller that host slots receive first.
  iTQ3CommonInterface* CommonInterface() { return this; }

  // Runs body at the host boundary; any exception gives 5 with its message
  // in LastErrorParams[0].
  template <class Body>
  int32_t Guarded(Body&& body) noexcept {
    return frame::GuardedCall([this](const std::u16string& message) { SetLastErrorParam(0, message); }, body);
  }
  // Runs body at the host boundary; any exception ends there.
  template <class Body>
  void GuardedVoid(Body&& body) noexcept {
    frame::GuardedCall(frame::kRecordNothing, body);
  }

 protected:
  // Leaves the registry. Runs when the last reference is released.
  ~tInterfaceCommon() override;

  // Another interface of this object for iid (a pointer to that interface's
  // subobject), or null. QueryInterface adds the reference.
  virtual void* QueryOwnInterface(const TGUID& iid);

 private:
  template <class>
  friend class tInterfaceClassOf;

  const tInterfaceClass* FClass = nullptr;
  mutable platform::Mutex FErrorCs;
  std::u16string LastErrorParams[5] GUARDED_BY(FErrorCs);
};
