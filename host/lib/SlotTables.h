#pragma once
// The tables of function pointers that the module calls through, the first
// word of every object the substitute host hands out. Each file of the host
// fills the slots of its own concern, and defines there the register
// convention thunks of those slots (platform/register_convention.h); every
// other slot answers nothing. Only the files of host/lib use this.
#include <cstdint>
#include <string>

#include "frame/HostSlots.h"
#include "host/lib/SubstituteHost.h"

namespace host {

struct SlotTables {
  void* services[hostslots::kHostServicesSlotCount];
  void* query[4];
  void* item[23];       // reference-table items and classifiers
  void* checkItem[23];  // check items: the item slots, with slots 16 and 17 of their own
};

// Built on first use, from the parts below in this order.
const SlotTables& TheSlotTables();
void FillServiceSlots(SlotTables& tables);  // SubstituteHost.cpp: IUnknown, parameters, settings
void FillStringSlots(SlotTables& tables);   // HostStrings.cpp: slots 21 and 22
void FillQuerySlots(SlotTables& tables);    // HostQueries.cpp: the query interface's slot 3
void FillObjectSlots(SlotTables& tables);   // HostObjects.cpp: slots 7 to 17, the items' tables

template <class Fn>
void* Slot(Fn fn) {
  return reinterpret_cast<void*>(fn);
}
inline void* Slot(const void* code) { return const_cast<void*>(code); }

// The host that a services or query object belongs to.
SubstituteHost& OwnerOf(void* self);

// The value stored under key, copied out: slots 3, 5, 7, 8 and the items'
// integer properties. 0 when there is none.
template <class Map, class Key, class Value>
hostslots::Bool AnswerValue(const Map& values, const Key& key, Value* value) {
  const auto it = values.find(key);
  if (it == values.end()) return 0;
  *value = it->second;
  return 1;
}

// Copies value into the module's buffer of capacity *size and reports the
// value's length (plus the bias of a careless host): slots 4, 6 and 9.
hostslots::Bool AnswerText(const std::string& value, char* buffer, int32_t* size, int32_t bias,
                           int32_t repeatBias);

}  // namespace host
