// Compiled for 32-bit x86 only, to run the contract's compile-time checks of
// the host's exact layout. The folder's other files stand in for the few
// standard headers the contract needs.
#include "frame/Exports.cpp"
#include "frame/HostSlots.h"
static_assert(sizeof(void*) == 4);
