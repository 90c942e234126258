#pragma once
// The module (DLL or program) that holds this code: its resources and its
// own file name are looked up through it.
#include <windows.h>

namespace platform::win32 {

HMODULE OwnModule();

// What the module's own copy of the C++ runtime needs done last when the
// module is unloaded (runtime_locks.cpp sets it where it is linked in).
void SetRuntimeUnload(void (*unload)());

}  // namespace platform::win32
