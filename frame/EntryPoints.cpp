/*
 * Answers the host's calls for start-up, interface objects, event masks and shutdown. InitDll and
 * both interface getters depend on RegisteredInterfaceClass and answer kInterfaceNotLoaded while
 * it gives null, so a class has to be registered before them. A server object passes from
 * VersionCheck through the registry, which finds it by Number, to Initialize and then to the host.
 * DoneDll waits for detached work before it lets go of the registry and the host services.
 */
#include "frame/EntryPoints.h"

#include "frame/Boundary.h"
#include "frame/DetachedHostWork.h"
#include "frame/HostServices.h"
#include "frame/InterfaceClass.h"
#include "frame/InterfaceCommon.h"
#include "frame/Registry.h"
#include "frame/VersionCheck.h"
#include "platform/module.h"

namespace frame {

namespace {
constexpr int32_t kModuleKindAny = 0;
}  // namespace

bool InitDll(int32_t kind, tDLLInfo* DLLInfo, int32_t* errorCode) noexcept {
  const int32_t result = GuardedCall(kRecordNothing, [&] {
    if (kind != kModuleKindAny && kind != kDLLtypeServerInterface) return kUnsupportedModuleKind;
    if (DLLInfo == nullptr) return kBadInterfaceParameters;
    const tInterfaceClass* registered = RegisteredInterfaceClass();
    if (registered == nullptr) return kInterfaceNotLoaded;
    registered->FillDLLInfo(*DLLInfo);
    return kResultOk;
  });
  // Written on failure only: after a success *errorCode still holds what the caller put there.
  if (result != kResultOk && errorCode != nullptr) *errorCode = result;
  return result == kResultOk;
}

void DoneDll() noexcept {
  // Nothing is left to report a failure to: DONEDLL has no result.
  GuardedCall(kRecordNothing, [] {
    // A sender still finishing for an object the host released from inside
    // its query handler makes its last host calls before DONEDLL returns.
    WaitForDetachedHostWork(kDetachedWorkBound);
    // Objects the host still holds need the module's code: keep it loaded.
    if (RegistryLiveCount() > 0) platform::PinModule();
    // Comes after the wait, whose result is not needed: work that outlasts the bound is cut off
    // and shutdown goes on.
    RegistryRelease();
    ReleaseHostServices();
  });
}

int32_t GetServerInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept {
  // Tested outside the guarded body because the record below writes through Intf.
  if (Version == nullptr || Host == nullptr || Intf == nullptr) return kBadInterfaceParameters;
  return GuardedCall([&](const std::u16string&) { *Intf = nullptr; },
                     [&] {
                       // Declared first, so it is destroyed last, after object has dropped its
                       // reference.
                       const HostPtr<IUnknown> hold(Host);
                       const tInterfaceClass* registered = RegisteredInterfaceClass();
                       if (registered == nullptr) return kInterfaceNotLoaded;
                       const int32_t checked = VersionCheck(
                           Host, *Version, *registered, registered->MinServerVersion(), kMinDatabaseVersion);
                       if (checked != kResultOk) return checked;

                       // An object the registry already has for Number is handed out without a
                       // second Initialize.
                       bool created = false;
                       ComPtr<tInterfaceCommon> object = RegistryFindOrCreate(
                           Number, [&] { return registered->Create(Number); }, created);
                       if (created) {
                         // The inner guard turns a raise into kInitializationError; without it the
                         // outer one would answer kExceptionRaised. The outer record does not run
                         // then, so *Intf is cleared by hand.
                         const int32_t initialized = GuardedCall(kInitializationError, kRecordNothing,
                                                                 [&] { return object->Initialize(); });
                         if (initialized != kResultOk) {
                           *Intf = nullptr;
                           return initialized;  // the last reference goes with object
                         }
                       }
                       // This reference is the host's; the one in object ends with the scope. The
                       // cast matters because void** carries no type: the host must get the
                       // address of the iTQ3ServerInterface part.
                       object->AddRef();
                       *Intf = static_cast<iTQ3ServerInterface*>(object.get());
                       return kResultOk;
                     });
}

int32_t GetClientInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept {
  (void)Number;
  if (Version == nullptr || Host == nullptr || Intf == nullptr) return kBadInterfaceParameters;
  return GuardedCall([&](const std::u16string&) { *Intf = nullptr; },
                     [&] {
                       const HostPtr<IUnknown> hold(Host);
                       const tInterfaceClass* registered = RegisteredInterfaceClass();
                       if (registered == nullptr) return kInterfaceNotLoaded;
                       const int32_t checked =
                           VersionCheck(Host, *Version, *registered, registered->MinServerVersion(), 0);
                       if (checked != kResultOk) return checked;
                       *Intf = nullptr;
                       // Even a host that passes the checks gets no client object.
                       return kFunctionNotImplemented;
                     });
}

void ServerEvents(uint32_t* events) noexcept {
  GuardedCall(kRecordNothing, [&] {
    if (events != nullptr) *events = kServerEventMask;
  });
}

void ClientEvents(uint32_t* events) noexcept {
  GuardedCall(kRecordNothing, [&] {
    if (events != nullptr) *events = 0;
  });
}

}  // namespace frame
