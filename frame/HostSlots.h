#pragma once
// The slots of the host's interfaces that the module calls, with their exact
// signatures. The host services interface has no declared type: the module
// reads each function pointer from its table by slot number. A substitute
// host builds its tables from the same signatures. Booleans from the host are
// one byte, read as "not zero". Slots in the host's register convention have
// no function type: their arguments are listed in a comment and they are
// called through CallRegisterSlot.
#include <cstdint>

#include "frame/HostCall.h"
#include "frame/TQ3Interfaces.h"
#include "platform/register_convention.h"
#include "standart/stdtypes/CountedPtr.h"

namespace hostslots {

using Bool = uint8_t;
using Caller = iTQ3CommonInterface*;

// ---- Host services interface ----
inline constexpr int kGetIntSysParameter = 3;
inline constexpr int kGetStrSysParameter = 4;
inline constexpr int kGetIntSetting = 5;
inline constexpr int kGetStrSetting = 6;
inline constexpr int kGetObjProperty = 7;
inline constexpr int kGetInt64Property = 8;
inline constexpr int kGetStrProperty = 9;
inline constexpr int kGetObjInterface = 10;
inline constexpr int kFindReferentObject = 11;
inline constexpr int kReferentCount = 12;
inline constexpr int kReferentObjectAt = 13;
inline constexpr int kListCount = 16;
inline constexpr int kListItem = 17;
inline constexpr int kSetHostStringLength = 21;
inline constexpr int kHostStringLength = 22;
inline constexpr int kHostServicesSlotCount = 23;

// Buffers of slots 4, 6 and 9: size is the capacity in, the value's length out.
using GetIntSysParameterFn = Bool(ORB_STDCALL*)(void* self, int32_t zero, int32_t cashId, const char* name,
                                                int32_t* value);
using GetStrSysParameterFn = Bool(ORB_STDCALL*)(void* self, int32_t zero, int32_t cashId, const char* name,
                                                char* buffer, int32_t* size);
using GetIntSettingFn = Bool(ORB_STDCALL*)(void* self, Caller caller, int32_t index, int32_t* value);
using GetStrSettingFn = Bool(ORB_STDCALL*)(void* self, Caller caller, int32_t index, char* buffer,
                                           int32_t* size);
// The value is a host object or an int32; on 64-bit it is pointer-wide.
using GetObjPropertyFn = Bool(ORB_STDCALL*)(void* self, Caller caller, void* obj, const char* name,
                                            intptr_t* value);
using GetInt64PropertyFn = Bool(ORB_STDCALL*)(void* self, Caller caller, void* obj, const char* name,
                                              int64_t* value);
using GetStrPropertyFn = Bool(ORB_STDCALL*)(void* self, Caller caller, void* obj, const char* name,
                                            char* buffer, int32_t* size);
// Register convention: (self, Caller caller, void* obj, const TGUID* iid,
// IUnknown** intf) -> Bool; hands out a counted reference in intf.
using FindReferentObjectFn = void*(ORB_STDCALL*)(void* self, Caller caller, int32_t table, int32_t id);
using ReferentCountFn = int32_t(ORB_STDCALL*)(void* self, Caller caller, int32_t table);
using ReferentObjectAtFn = void*(ORB_STDCALL*)(void* self, Caller caller, int32_t table, int32_t index);
using ListCountFn = int32_t(ORB_STDCALL*)(void* self, Caller caller, void* list);
using ListItemFn = void*(ORB_STDCALL*)(void* self, Caller caller, void* list, int32_t index);
// Register convention: (self, char** str, int32_t length); allocates, resizes
// or (length 0) frees the host string and updates *str.
// Register convention: (self, const char* str) -> int32_t, its length.

// ---- Host XML query interface (QueryInterface on the services) ----
// Register convention: (self, int32_t zero, const char* bytes, int32_t length,
// char** answer).
inline constexpr int kXmlQuery = 3;

// ---- IReferentItem, IClassifierItem ----
inline constexpr int kRefItemName = 7;
inline constexpr int kRefItemAltName = 8;
inline constexpr int kRefItemCode = 9;
inline constexpr int kRefItemIntProperty = 14;
inline constexpr int kClassifierChild = 18;
inline constexpr int kClassifierChildCount = 19;
inline constexpr int kClassifierContains = 22;
// Fills a NUL-terminated 8-bit text of at most capacity bytes.
using RefItemTextFn = void(ORB_STDCALL*)(void* self, char* buffer, int32_t capacity);
// Slot 9, register convention: (self) -> int32_t.
using RefItemIntPropertyFn = Bool(ORB_STDCALL*)(void* self, const char* name, int32_t* value);
// 0 with a counted reference in child when the child can be given.
using ClassifierChildFn = int32_t(ORB_STDCALL*)(void* self, int32_t index, const TGUID* iid,
                                                IUnknown** child);
// Slot 19, register convention: (self) -> int32_t.
using ClassifierContainsFn = Bool(ORB_STDCALL*)(void* self, IReferentItem* item);

// ---- iPrintCheckItem, iCheckCurrLine ----
inline constexpr int kSubItemCount = 16;
inline constexpr int kSubItem = 17;
using SubItemCountFn = int32_t(ORB_STDCALL*)(void* self);
// The interface result travels through a hidden pointer ahead of self and
// receives a counted reference.
using SubItemFn = void(ORB_STDCALL*)(IUnknown** result, void* self, int32_t index);

// Calls slot `slot` of intf with intf as its first argument, as a host call
// (frame/HostCall.h).
template <class Fn, class... Args>
auto Call(const void* intf, int slot, Args... args) {
  const auto code = reinterpret_cast<Fn>(InterfaceSlot(intf, slot));
  void* const self = const_cast<void*>(intf);
  return frame::CallHost([&] { return code(self, args...); });
}

// The same for a slot in the host's register convention.
template <class R, class... Args>
R CallRegisterSlot(const void* intf, int slot, Args... args) {
  const void* const code = InterfaceSlot(intf, slot);
  void* const self = const_cast<void*>(intf);
  return frame::CallHost([&] { return platform::CallRegister<R>(code, self, args...); });
}

// ---- IUnknown slots of a host interface ----
using QueryInterfaceFn = int32_t(ORB_STDCALL*)(void* self, const TGUID* iid, void** out);
using AddRefFn = uint32_t(ORB_STDCALL*)(void* self);
using ReleaseFn = uint32_t(ORB_STDCALL*)(void* self);

}  // namespace hostslots

// Counting for a host interface. The host's objects are not C++ objects of
// this module, so AddRef, Release and QueryInterface go through their tables
// by slot, like every other call into the host. A release runs in
// destructors, so a host failing there is logged and dropped.
struct HostSlotCounting {
  static constexpr bool kCallsMembers = false;
  template <class T>
  static void AddRef(T* p) {
    hostslots::Call<hostslots::AddRefFn>(p, 1);
  }
  template <class T>
  static void Release(T* p) noexcept {
    frame::CallHostDropping("Releasing a host interface",
                            [p] { hostslots::Call<hostslots::ReleaseFn>(p, 2); });
  }
  template <class T>
  static int32_t QueryInterface(T* p, const TGUID& iid, void** out) {
    return hostslots::Call<hostslots::QueryInterfaceFn>(p, 0, &iid, out);
  }
};

// One counted reference to a host interface.
template <class T>
using HostPtr = CountedPtr<T, HostSlotCounting>;
