#pragma once
// Run-time loading of a library by its bare name with the loader's normal
// search. A loaded library is never unloaded.
#include <string>

namespace platform {

struct LoadResult {
  void* handle = nullptr;  // null when the load failed
  int error = 0;           // the Windows-style code of the failure (126: not found)
  std::string message;     // the loader's own text
};

LoadResult LoadLibraryByName(const std::string& name);
void* FindSymbol(void* handle, const std::string& name);

}  // namespace platform
