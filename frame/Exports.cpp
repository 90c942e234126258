// The module's six entry points, with C linkage and the only symbols it makes
// visible. Each forwards to the frame.
#include <cstdint>

#include "frame/EntryPoints.h"

#define ORB_EXPORT extern "C" __attribute__((visibility("default")))

// Arguments 1, 2 and 4 are not used.
ORB_EXPORT uint8_t ORB_REGISTER INITDLL(intptr_t, intptr_t, int32_t Kind,
                                        ORB_STACK_ARGS3(intptr_t, tDLLInfo* DLLInfo, int32_t* ErrorCode)) {
  return frame::InitDll(Kind, DLLInfo, ErrorCode) ? 1 : 0;
}

ORB_EXPORT void DONEDLL() { frame::DoneDll(); }

ORB_EXPORT int32_t ORB_STDCALL GetTQ3ServerInterface(int32_t* Version, IUnknown* Host, int32_t Number,
                                                     void** Intf) {
  return frame::GetServerInterface(Version, Host, Number, Intf);
}

ORB_EXPORT int32_t ORB_STDCALL GetTQ3ClientInterface(int32_t* Version, IUnknown* Host, int32_t Number,
                                                     void** Intf) {
  return frame::GetClientInterface(Version, Host, Number, Intf);
}

// The first argument is not used.
ORB_EXPORT void ORB_STDCALL TQ3InterfaceServerEvents(intptr_t, uint32_t* Events) {
  frame::ServerEvents(Events);
}

ORB_EXPORT void ORB_STDCALL TQ3InterfaceClientEvents(intptr_t, uint32_t* Events) {
  frame::ClientEvents(Events);
}
