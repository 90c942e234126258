#include "frame/InterfaceClass.h"

#include <atomic>

namespace {
// Constant-initialised, so a registration from any static object of the
// module finds it ready.
constinit std::atomic<const tInterfaceClass*> gRegisteredClass{nullptr};
}  // namespace

void RegisterInterfaceClass(const tInterfaceClass& Class) { gRegisteredClass.store(&Class); }

const tInterfaceClass* RegisteredInterfaceClass() { return gRegisteredClass.load(); }
