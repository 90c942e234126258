#pragma once
// The module (DLL or program) that holds this code: its resources and its
// own file name are looked up through it.
#include <windows.h>

namespace platform::win32 {

HMODULE OwnModule();

}  // namespace platform::win32
