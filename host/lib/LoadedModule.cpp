/*
 * Opens a module file, looks up its six exports at once and forwards typed calls to them. The
 * constructor either fills every pointer or throws, so the call methods use the pointers without
 * checking them. Unload ends their validity, and since the destructor also runs it, no call or raw
 * pointer may be used after either.
 */
#include "host/lib/LoadedModule.h"

#include <stdexcept>

#include "platform/dynamic_library.h"
#include "platform/register_convention.h"

namespace host {

namespace {

template <class Fn>
Fn Resolve(const platform::DynamicLibrary& library, const std::string& path, const char* name) {
  void* symbol = library.Symbol(name);
  if (symbol == nullptr) throw std::runtime_error(path + " has no export " + name);
  return reinterpret_cast<Fn>(symbol);
}

}  // namespace

LoadedModule::LoadedModule(const std::string& path) : path_(path) {
  library_ = platform::DynamicLibrary::Load(path);
  if (!library_) throw std::runtime_error("cannot load " + path + ": " + library_.Message());
  try {
    initDll_ = Resolve<const void*>(library_, path, "INITDLL");
    doneDll_ = Resolve<DoneDllFn>(library_, path, "DONEDLL");
    getServer_ = Resolve<GetInterfaceFn>(library_, path, "GetTQ3ServerInterface");
    getClient_ = Resolve<GetInterfaceFn>(library_, path, "GetTQ3ClientInterface");
    serverEvents_ = Resolve<EventsFn>(library_, path, "TQ3InterfaceServerEvents");
    clientEvents_ = Resolve<EventsFn>(library_, path, "TQ3InterfaceClientEvents");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so a missing export has
    // to unload the library here before the exception goes on.
    Unload();
    throw;
  }
}

LoadedModule::~LoadedModule() { Unload(); }

void LoadedModule::Unload() { library_.Unload(); }

bool LoadedModule::InitDll(int32_t kind, tDLLInfo& info, int32_t& errorCode) {
  return RawInitDll(kind, &info, &errorCode) != 0;
}

uint8_t LoadedModule::RawInitDll(int32_t kind, tDLLInfo* info, int32_t* errorCode) const {
  // INITDLL is kept as a bare address because CallRegister builds the call from this argument
  // list; the order and the types of the arguments are part of the convention.
  return platform::CallRegister<uint8_t>(initDll_, intptr_t{0}, intptr_t{0}, kind, intptr_t{0}, info,
                                         errorCode);
}

int32_t LoadedModule::GetServerInterface(int32_t& version, IUnknown* hostServices, int32_t number,
                                         void** intf) {
  return getServer_(&version, hostServices, number, intf);
}

int32_t LoadedModule::GetClientInterface(int32_t& version, IUnknown* hostServices, int32_t number,
                                         void** intf) {
  return getClient_(&version, hostServices, number, intf);
}

uint32_t LoadedModule::ServerEvents() {
  // Starting with all bits set tells an export that wrote nothing from one that reported 0.
  uint32_t events = 0xFFFFFFFFu;
  serverEvents_(0, &events);
  return events;
}

uint32_t LoadedModule::ClientEvents() {
  uint32_t events = 0xFFFFFFFFu;
  clientEvents_(0, &events);
  return events;
}

void LoadedModule::DoneDll() { doneDll_(); }

bool IsModuleLoaded(const std::string& path) { return platform::IsLibraryLoaded(path); }

}  // namespace host
