#pragma once
// The module-wide registry of interface objects: one slot per object, not
// owning. The registry enters each object it makes: a new object takes the
// first empty slot, else the array grows by 4 slots; destruction empties the
// object's slot; the array never shrinks until DONEDLL releases it. The
// registry has its own lock because the host may release objects on any of
// its threads.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "standart/stdtypes/InterfacedObject.h"

class tInterfaceCommon;

namespace frame {

// Does nothing for an object not in the registry (after DONEDLL).
void RegistryLeave(tInterfaceCommon* object);

// The first live object with that number, with a reference of its own; an
// object whose last reference is already gone (being destroyed) is passed
// over. When there is none, make() is called, one caller at a time, so two
// callers never make two objects for one number, and the new object enters
// the registry; created tells which. make() must not make objects through
// the registry itself.
ComPtr<tInterfaceCommon> RegistryFindOrCreate(int32_t number, const std::function<tInterfaceCommon*()>& make,
                                              bool& created);

// Slots that hold an object.
size_t RegistryLiveCount();
// The slot of object, or -1.
ptrdiff_t RegistrySlotOf(const tInterfaceCommon* object);
// Empties the array; objects still alive are not touched.
void RegistryRelease();

}  // namespace frame
