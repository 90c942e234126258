#include "frame/EntryPoints.h"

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
  auto fail = [&](int32_t code) {
    if (errorCode != nullptr) *errorCode = code;
    return false;
  };
  if (kind != kModuleKindAny && kind != kDLLtypeServerInterface) return fail(kUnsupportedModuleKind);
  if (DLLInfo == nullptr) return fail(kBadInterfaceParameters);
  const tInterfaceClass* registered = RegisteredInterfaceClass();
  if (registered == nullptr) return fail(kInterfaceNotLoaded);
  try {
    registered->FillDLLInfo(*DLLInfo);
  } catch (...) {
    return fail(kExceptionRaised);
  }
  return true;
}

void DoneDll() noexcept {
  try {
    // A sender still finishing for an object the host released from inside
    // its query handler makes its last host calls before DONEDLL returns.
    WaitForDetachedHostWork(kDetachedWorkBound);
    // Objects the host still holds need the module's code: keep it loaded.
    if (RegistryLiveCount() > 0) platform::PinModule();
    RegistryRelease();
    ReleaseHostServices();
  } catch (...) {
    // Nothing is left to report to: DONEDLL has no result.
  }
}

int32_t GetServerInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept {
  if (Version == nullptr || Host == nullptr || Intf == nullptr) return kBadInterfaceParameters;
  try {
    const HostPtr<IUnknown> hold(Host);
    const tInterfaceClass* registered = RegisteredInterfaceClass();
    if (registered == nullptr) return kInterfaceNotLoaded;
    const int32_t checked =
        VersionCheck(Host, *Version, *registered, registered->MinServerVersion(), kMinDatabaseVersion);
    if (checked != kResultOk) return checked;

    bool created = false;
    ComPtr<tInterfaceCommon> object = RegistryFindOrCreate(
        Number, [&] { return registered->Create(Number); }, created);
    if (created) {
      int32_t initialized = kInitializationError;
      try {
        initialized = object->Initialize();
      } catch (...) {
        initialized = kInitializationError;
      }
      if (initialized != kResultOk) {
        *Intf = nullptr;
        return initialized;  // the last reference goes with object
      }
    }
    object->AddRef();
    *Intf = static_cast<iTQ3ServerInterface*>(object.get());
    return kResultOk;
  } catch (...) {
    *Intf = nullptr;
    return kExceptionRaised;
  }
}

int32_t GetClientInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept {
  (void)Number;
  if (Version == nullptr || Host == nullptr || Intf == nullptr) return kBadInterfaceParameters;
  try {
    const HostPtr<IUnknown> hold(Host);
    const tInterfaceClass* registered = RegisteredInterfaceClass();
    if (registered == nullptr) return kInterfaceNotLoaded;
    const int32_t checked = VersionCheck(Host, *Version, *registered, registered->MinServerVersion(), 0);
    if (checked != kResultOk) return checked;
    *Intf = nullptr;
    return kFunctionNotImplemented;
  } catch (...) {
    *Intf = nullptr;
    return kExceptionRaised;
  }
}

void ServerEvents(uint32_t* events) noexcept {
  if (events != nullptr) *events = kServerEventMask;
}

void ClientEvents(uint32_t* events) noexcept {
  if (events != nullptr) *events = 0;
}

}  // namespace frame
