/*
 * Finds the module's own file by asking dladdr which loaded image contains a function defined
 * here, then pins that image by its path.
 */
#include "platform/module.h"

#include <dlfcn.h>

namespace platform {

namespace {
// Only its address matters: it lies inside this module.
void Anchor() {}
}  // namespace

std::string ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Anchor), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

std::string ModuleFileName() {
  const std::string path = ModulePath();
  // "/opt/a/libx.so" gives "libx.so"; a path without a slash is returned whole.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PinModule() {
  const std::string path = ModulePath();
  if (path.empty()) return false;
  // RTLD_NOLOAD: only the image already in memory; RTLD_NODELETE pins it.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

void SetModuleDetachHooks(void (*)(), void (*)()) {}

}  // namespace platform
