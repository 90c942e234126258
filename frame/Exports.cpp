// The module's six entry points, with C linkage and the only symbols it makes
// visible. Each forwards to the frame, whose bodies run at the host boundary
// (frame/Boundary.h).
#include <cstdint>

#include "frame/EntryPoints.h"
#include "platform/module.h"
#include "platform/register_convention.h"

// Host register convention: arguments 1 to 3 in registers, 4 to 6 on the
// stack. Arguments 1, 2 and 4 are not used.
ORB_MODULE_EXPORT uint8_t ORB_REGISTER_BODY(INITDLL)(intptr_t, intptr_t, int32_t Kind, intptr_t,
                                                     tDLLInfo* DLLInfo, int32_t* ErrorCode) {
  return frame::InitDll(Kind, DLLInfo, ErrorCode) ? 1 : 0;
}
ORB_REGISTER_THUNK(INITDLL, 3, 24)

ORB_MODULE_EXPORT void DONEDLL() { frame::DoneDll(); }

ORB_MODULE_EXPORT int32_t ORB_STDCALL GetTQ3ServerInterface(int32_t* Version, IUnknown* Host, int32_t Number,
                                                            void** Intf) {
  return frame::GetServerInterface(Version, Host, Number, Intf);
}

ORB_MODULE_EXPORT int32_t ORB_STDCALL GetTQ3ClientInterface(int32_t* Version, IUnknown* Host, int32_t Number,
                                                            void** Intf) {
  return frame::GetClientInterface(Version, Host, Number, Intf);
}

// The first argument is not used.
ORB_MODULE_EXPORT void ORB_STDCALL TQ3InterfaceServerEvents(intptr_t, uint32_t* Events) {
  frame::ServerEvents(Events);
}

ORB_MODULE_EXPORT void ORB_STDCALL TQ3InterfaceClientEvents(intptr_t, uint32_t* Events) {
  frame::ClientEvents(Events);
}
