#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

LoadResult LoadLibraryByName(const std::string& name) {
  LoadResult result;
  result.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (result.handle == nullptr) {
    const char* text = dlerror();
    result.message = text ? text : "";
    // The loader gives no code; every failed load reads as "module not found".
    result.error = 126;
  }
  return result;
}

void* FindSymbol(void* handle, const std::string& name) {
  return handle ? dlsym(handle, name.c_str()) : nullptr;
}

void UnloadLibrary(void* handle) {
  if (handle) dlclose(handle);
}

bool IsLibraryLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

}  // namespace platform
