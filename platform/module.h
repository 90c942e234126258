#pragma once
// The module's own file, and keeping it loaded while the host holds objects.
#include <string>

namespace platform {

// Full path of the shared object that holds this code, as the loader reports it.
std::string ModulePath();
// The part of ModulePath after the last folder separator.
std::string ModuleFileName();
// Pins the already loaded module so that unloading it later does nothing.
// Never loads another file. True on success.
bool PinModule();

}  // namespace platform
