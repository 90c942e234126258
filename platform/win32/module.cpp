#include "platform/module.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/module_handle.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// Plain pointers: read by DllMain, which runs without the C++ runtime's help.
constinit std::atomic<void (*)()> gThreadEnds{nullptr};
constinit std::atomic<void (*)()> gUnloads{nullptr};
constinit std::atomic<void (*)()> gRuntimeUnload{nullptr};

}  // namespace

namespace win32 {

namespace {
void Anchor() {}
}  // namespace

void SetRuntimeUnload(void (*unload)()) { gRuntimeUnload = unload; }

HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Anchor), &module);
  return module;
}

}  // namespace win32

std::string ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A length equal to the buffer size means the path was cut, so the buffer doubles: 260, 520,
    // 1040.
    const DWORD length = GetModuleFileNameW(win32::OwnModule(), path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return win32::Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string ModuleFileName() {
  const std::string path = ModulePath();
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool PinModule() {
  HMODULE module = nullptr;
  // A module handle is its base address, so it works for a lookup by address. Once pinned, the
  // module stays loaded until the process ends.
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCWSTR>(win32::OwnModule()), &module) != 0;
}

void SetModuleDetachHooks(void (*threadEnds)(), void (*unloads)()) {
  gThreadEnds = threadEnds;
  gUnloads = unloads;
}

}  // namespace platform

// The module's entry for the loader. It lives in this unit, which every
// module build links, so that it replaces the C runtime's empty one. It runs
// under the loader's lock: it only frees.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  const auto run = [](const std::atomic<void (*)()>& hook) {
    if (void (*const f)() = hook.load()) f();
  };
  if (reason == DLL_THREAD_DETACH) run(platform::gThreadEnds);
  // A null `reserved`: FreeLibrary, the process goes on. Otherwise the
  // process is ending and its other threads were stopped wherever they were.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    run(platform::gThreadEnds);
    run(platform::gUnloads);
    run(platform::gRuntimeUnload);
  }
  return TRUE;
}
