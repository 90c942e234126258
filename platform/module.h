#pragma once
// The module's own file, and keeping it loaded while the host holds objects.
#include <string>

// Marks the module's exported functions (C linkage, undecorated names). On
// Windows the module definition file makes them the only exports; elsewhere
// they are the only visible symbols.
#if defined(_WIN32)
#define ORB_MODULE_EXPORT extern "C"
#else
#define ORB_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace platform {

// Full path of the shared object that holds this code, as the loader reports it.
std::string ModulePath();
// The part of ModulePath after the last folder separator.
std::string ModuleFileName();
// Pins the already loaded module so that unloading it later does nothing.
// Never loads another file. True on success.
bool PinModule();

}  // namespace platform
