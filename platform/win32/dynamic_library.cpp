#include "platform/dynamic_library.h"

#include <windows.h>

#include "platform/last_error.h"
#include "platform/win32/wide.h"

namespace platform {

DynamicLibrary DynamicLibrary::Load(const std::string& nameOrPath) {
  DynamicLibrary library;
  // No dialog box from the system for a missing or broken file.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A bare name is looked for beside the program and in the system's
  // folders, never in the current folder or along PATH, where anyone could
  // have put a file of that name; a path also finds the libraries its file
  // needs beside it.
  const bool bare = nameOrPath.find_first_of("\\/") == std::string::npos;
  const DWORD search = bare ? LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                            : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  library.handle_ = LoadLibraryExW(win32::Wide(nameOrPath).c_str(), nullptr, search);
  const DWORD error = GetLastError();
  SetErrorMode(previousMode);
  if (library.handle_ == nullptr) {
    library.error_ = static_cast<int>(error);
    library.message_ = OsErrorMessage(library.error_);
  }
  return library;
}

void* DynamicLibrary::Symbol(const std::string& name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()))
                 : nullptr;
}

void DynamicLibrary::Unload() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

std::string LibraryFileName(std::string_view stem) { return std::string(stem) + ".DLL"; }

bool IsLibraryLoaded(const std::string& path) {
  return GetModuleHandleW(win32::Wide(path).c_str()) != nullptr;
}

}  // namespace platform
