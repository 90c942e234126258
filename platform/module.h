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

// Work that the module's own libraries need when a thread leaves the module
// (`threadEnds`, run on that thread as it ends) and when the module itself is
// unloaded while the process goes on (`unloads`, after `threadEnds` for the
// unloading thread). Neither runs at process exit, when other threads may
// still be inside the code whose state they free. Set once, before the work
// they undo begins; where the module shares the process's libraries (POSIX)
// nothing calls them.
void SetModuleDetachHooks(void (*threadEnds)(), void (*unloads)());

}  // namespace platform
