#pragma once
// The module file, opened with the loader exactly as the real host opens it,
// and typed access to its six exports.
#include <cstdint>
#include <string>

#include "frame/TQ3Contract.h"
#include "platform/dynamic_library.h"
#include "standart/stdtypes/Unknown.h"

namespace host {

class LoadedModule {
 public:
  using DoneDllFn = void (*)();
  using GetInterfaceFn = int32_t(ORB_STDCALL*)(int32_t* version, IUnknown* host, int32_t number, void** intf);
  using EventsFn = void(ORB_STDCALL*)(intptr_t, uint32_t* events);

  // Throws std::runtime_error when the file cannot be loaded or lacks an export.
  explicit LoadedModule(const std::string& path);
  ~LoadedModule();  // unloads (the module may have pinned itself)
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  bool InitDll(int32_t kind, tDLLInfo& info, int32_t& errorCode);
  int32_t GetServerInterface(int32_t& version, IUnknown* hostServices, int32_t number, void** intf);
  int32_t GetClientInterface(int32_t& version, IUnknown* hostServices, int32_t number, void** intf);
  uint32_t ServerEvents();
  uint32_t ClientEvents();
  void DoneDll();

  // The exports as they are, for calls a well-behaved host never makes.
  // INITDLL in the host's register convention, with any arguments.
  uint8_t RawInitDll(int32_t kind, tDLLInfo* info, int32_t* errorCode) const;
  GetInterfaceFn RawGetServerInterface() const { return getServer_; }
  GetInterfaceFn RawGetClientInterface() const { return getClient_; }
  EventsFn RawServerEvents() const { return serverEvents_; }

  // The address of any export, or null.
  void* Export(const std::string& name) const { return library_.Symbol(name); }

  const std::string& Path() const { return path_; }
  // Unloads now; the object is unusable afterwards.
  void Unload();

 private:
  std::string path_;
  platform::DynamicLibrary library_;
  const void* initDll_ = nullptr;
  DoneDllFn doneDll_ = nullptr;
  GetInterfaceFn getServer_ = nullptr;
  GetInterfaceFn getClient_ = nullptr;
  EventsFn serverEvents_ = nullptr;
  EventsFn clientEvents_ = nullptr;
};

// True when the file at path is loaded in this process.
bool IsModuleLoaded(const std::string& path);

}  // namespace host
