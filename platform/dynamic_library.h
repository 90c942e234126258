#pragma once
// Run-time loading of a library by its bare name with the loader's normal
// search (or by a path). The module never unloads what it loads; unloading
// and the loaded-check serve a host that loads the module itself.
#include <string>

namespace platform {

struct LoadResult {
  void* handle = nullptr;  // null when the load failed
  int error = 0;           // the Windows-style code of the failure (126: not found)
  std::string message;     // the loader's own text
};

LoadResult LoadLibraryByName(const std::string& name);
void* FindSymbol(void* handle, const std::string& name);
// Drops one reference taken by LoadLibraryByName.
void UnloadLibrary(void* handle);
// True when the file at path is loaded in this process (it is not loaded by
// asking).
bool IsLibraryLoaded(const std::string& path);

}  // namespace platform
