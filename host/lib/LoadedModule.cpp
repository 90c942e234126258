#include "host/lib/LoadedModule.h"

#include <stdexcept>

#include "platform/dynamic_library.h"

namespace host {

namespace {

template <class Fn>
Fn Resolve(void* handle, const std::string& path, const char* name) {
  void* symbol = platform::FindSymbol(handle, name);
  if (symbol == nullptr) throw std::runtime_error(path + " has no export " + name);
  return reinterpret_cast<Fn>(symbol);
}

}  // namespace

LoadedModule::LoadedModule(const std::string& path) : path_(path) {
  const platform::LoadResult loaded = platform::LoadLibraryByName(path);
  if (loaded.handle == nullptr) throw std::runtime_error("cannot load " + path + ": " + loaded.message);
  handle_ = loaded.handle;
  try {
    initDll_ = Resolve<InitDllFn>(handle_, path, "INITDLL");
    doneDll_ = Resolve<DoneDllFn>(handle_, path, "DONEDLL");
    getServer_ = Resolve<GetInterfaceFn>(handle_, path, "GetTQ3ServerInterface");
    getClient_ = Resolve<GetInterfaceFn>(handle_, path, "GetTQ3ClientInterface");
    serverEvents_ = Resolve<EventsFn>(handle_, path, "TQ3InterfaceServerEvents");
    clientEvents_ = Resolve<EventsFn>(handle_, path, "TQ3InterfaceClientEvents");
  } catch (...) {
    Unload();
    throw;
  }
}

LoadedModule::~LoadedModule() { Unload(); }

void LoadedModule::Unload() {
  platform::UnloadLibrary(handle_);
  handle_ = nullptr;
}

bool LoadedModule::InitDll(int32_t kind, tDLLInfo& info, int32_t& errorCode) {
  return initDll_(0, 0, kind, ORB_STACK_ARGS3(0, &info, &errorCode)) != 0;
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
