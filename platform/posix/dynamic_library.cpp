/*
 * Loads, searches and releases libraries through the dl functions, where each successful dlopen
 * adds a reference that one dlclose gives back.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

DynamicLibrary DynamicLibrary::Load(const std::string& nameOrPath) {
  DynamicLibrary library;
  // RTLD_NOW resolves all undefined symbols here, so a missing one fails the load and not a later
  // call.
  library.handle_ = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.handle_ == nullptr) {
    const char* text = dlerror();
    library.message_ = text ? text : "";
    // The loader gives no code; every failed load reads as "module not found".
    library.error_ = 126;
  }
  return library;
}

void* DynamicLibrary::Symbol(const std::string& name) const {
  return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

void DynamicLibrary::Unload() {
  if (handle_) dlclose(handle_);
  // Cleared so that the destructor, or a second Unload, does not close the handle again.
  handle_ = nullptr;
}

std::string LibraryFileName(std::string_view stem) { return "lib" + std::string(stem) + ".so"; }

bool IsLibraryLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  // Even with RTLD_NOLOAD a successful open adds a reference, which would keep the library loaded.
  dlclose(handle);
  return true;
}

}  // namespace platform
