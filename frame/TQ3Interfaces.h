#pragma once
// The interfaces this module implements for the host, as abstract classes
// whose tables have the host's slot order (QueryInterface, AddRef, Release,
// then the methods in declaration order), and the host's own interfaces,
// which travel as opaque counted references and are called by slot number.
#include <cstdint>

#include "frame/TQ3Contract.h"
#include "standart/stdtypes/Unknown.h"

class iTQ3CommonInterface : public IUnknown {
 public:
  virtual void ORB_STDCALL GetErrorMessageFormat(int32_t err, char16_t* Buffer, int32_t MaxLen) = 0;
  virtual void ORB_STDCALL GetLastErrorParams(tErrorParams* ErrorParams) = 0;
  virtual uint32_t ORB_STDCALL TimerPeriod() = 0;
  virtual void ORB_STDCALL TimerProc() = 0;
  virtual int32_t ORB_STDCALL GetCardEventInfo(int32_t CashID, void* CardID,
                                               tInterfaceEventInfo* EventInfo) = 0;
  virtual int32_t ORB_STDCALL GetCardAddInfo(int32_t CashID, int32_t InfoType, void* CardID,
                                             void** AddInfo) = 0;
  virtual int32_t ORB_STDCALL SetCardAddInfo(int32_t CashID, int32_t InfoType, void* CardID,
                                             void* AddInfo) = 0;
  virtual int32_t ORB_STDCALL OnDoOperation(const tInterfaceOpInfo* OpInfo, uint8_t* Allow) = 0;
  virtual void ORB_STDCALL OnError(const tInterfaceOnErrorInfo* ErrorInfo) = 0;
  // Info receives a host string (UTF-8 bytes the host allocates).
  virtual void ORB_STDCALL GetInterfaceInfo(int32_t param, char** Info) = 0;
  virtual int32_t ORB_STDCALL SetInterfaceInfo(int32_t param, void* Info) = 0;

 protected:
  ~iTQ3CommonInterface() = default;
};

class iTQ3ServerInterface : public iTQ3CommonInterface {
 public:
  virtual int32_t ORB_STDCALL CloseCashShift(const tInterfaceCashShiftInfo* CashShiftInfo) = 0;
  virtual int32_t ORB_STDCALL CloseCommonShift(const tInterfaceCommonShiftInfo* CommonShiftInfo) = 0;
  virtual int32_t ORB_STDCALL PayTransaction(tInterfacePayTransaction* PayTransInfo) = 0;
  virtual int32_t ORB_STDCALL CheckTransaction(const tInterfaceCheckInfo* CheckInfo) = 0;
  virtual void ORB_STDCALL OnSaveObject(void* Obj) = 0;
  virtual int32_t ORB_STDCALL OnPrintDocument(tInterfacePrintInfo* PrintInfo) = 0;

 protected:
  ~iTQ3ServerInterface() = default;
};

class iTQ3XMLClient : public IUnknown {
 public:
  // XML: the host's NUL-terminated UTF-16 text, valid during the call.
  virtual int32_t ORB_STDCALL OnReceiveXml(const char16_t* XML) = 0;

 protected:
  ~iTQ3XMLClient() = default;
};

// The host's interfaces. The module never implements them; it holds counted
// references and calls the few slots it needs (frame/HostSlots.h).
#define ORB_HOST_INTERFACE(Name, Base) \
  class Name : public Base {           \
   protected:                          \
    ~Name() = default;                 \
  }
ORB_HOST_INTERFACE(IReferentItem, IUnknown);
ORB_HOST_INTERFACE(IClassifierItem, IReferentItem);
ORB_HOST_INTERFACE(IPDDataSource, IUnknown);
ORB_HOST_INTERFACE(iCheckItem, IUnknown);
ORB_HOST_INTERFACE(iPayBinding, iCheckItem);
ORB_HOST_INTERFACE(iCheckCurrLine, iCheckItem);
ORB_HOST_INTERFACE(iPrintCheckItem, iCheckItem);
#undef ORB_HOST_INTERFACE

// The first word of an interface points to its table of function pointers.
inline void* InterfaceSlot(const void* intf, int slot) {
  return (*static_cast<void* const* const*>(intf))[slot];
}
