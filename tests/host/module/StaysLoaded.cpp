// The title module with one fault: it pins itself when loaded, so that the
// last FreeLibrary leaves it in the process.
#include "platform/module.h"

namespace {

[[maybe_unused]] const bool pinned = platform::PinModule();

}  // namespace
