/*
 * Finds the module that holds this code by an address inside it, so a DLL gets its own handle and
 * path, not those of the program that loaded it.
 */
#include "platform/module.h"

#include <windows.h>

#include "platform/win32/module_handle.h"
#include "platform/win32/wide.h"

namespace platform {

namespace win32 {

namespace {
void Anchor() {}
}  // namespace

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

}  // namespace platform
