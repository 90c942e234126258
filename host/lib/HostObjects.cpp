// The host object model: host objects read through the services (slots 7 to
// 10, 16 and 17), reference tables (slots 11 to 13), and the tables of the
// counted host interfaces (items, classifiers, check items).
#include "host/lib/HostObjects.h"

#include <algorithm>
#include <cstring>

#include "host/lib/SlotTables.h"
#include "platform/register_convention.h"

namespace host {

using namespace hostslots;

namespace {

// Called first by the items' slots that can raise.
void RaiseIfAsked(void* self, int slot) {
  auto& item = *static_cast<HostInterface*>(self);
  // A failed exchange writes the value it found into expected, hence the copy of slot. A
  // successful one sets raiseSlot to -1, so with raiseSlot at 2 the next Release raises and the
  // one after it counts as usual, even when threads call at once.
  int expected = slot;
  if (item.raiseSlot.compare_exchange_strong(expected, -1))
    platform::RaiseAsHost(item.raiseHow, "host failed");
}

std::string LabelOf(const void* obj) {
  return obj ? static_cast<const HostObject*>(obj)->label : std::string("nil");
}

}  // namespace

// Static functions, so that their addresses can stand in the slot tables and self arrives as a
// plain argument. A services slot reaches its host through Owner and keeps one order: raise if
// asked, record the call, then answer, so a call answered with 0 or null is on record too. An item
// slot takes self as the HostInterface itself and records nothing.
struct ObjectSlots {
  static SubstituteHost& Owner(void* self) { return OwnerOf(self); }

  // ---- Services slots ----
  static Bool ORB_STDCALL GetObjProperty(void* self, Caller, void* obj, const char* name, intptr_t* value) {
    Owner(self).RaiseIfAsked(self, 7);
    Owner(self).Record("7 " + LabelOf(obj) + " " + name);
    return obj != nullptr && AnswerValue(static_cast<HostObject*>(obj)->values, name, value);
  }
  static Bool ORB_STDCALL GetInt64Property(void* self, Caller, void* obj, const char* name, int64_t* value) {
    Owner(self).RaiseIfAsked(self, 8);
    Owner(self).Record("8 " + LabelOf(obj) + " " + name);
    return obj != nullptr && AnswerValue(static_cast<HostObject*>(obj)->int64s, name, value);
  }
  static Bool ORB_STDCALL GetStrProperty(void* self, Caller, void* obj, const char* name, char* buffer,
                                         int32_t* size) {
    Owner(self).RaiseIfAsked(self, 9);
    SubstituteHost& host = Owner(self);
    // The size is recorded as the caller passed it, before AnswerText gets the pointer; size must
    // therefore not be null, even for an unknown name.
    host.Record("9 " + LabelOf(obj) + " " + name + " " + std::to_string(*size));
    if (obj == nullptr) return 0;
    const auto& values = static_cast<HostObject*>(obj)->texts;
    auto it = values.find(name);
    if (it == values.end()) return 0;
    platform::MutexLock lock(host.mutex_);
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
  // Has no ORB_STDCALL, unlike its neighbours: the slot holds the code of tq3host_GetObjInterface
  // below, which calls this as ordinary C++.
  static Bool GetObjInterface(void* self, Caller, void* obj, const TGUID* iid, IUnknown** intf) {
    Owner(self).RaiseIfAsked(self, kGetObjInterface);
    Owner(self).Record("10 " + LabelOf(obj));
    *intf = nullptr;
    if (obj == nullptr) return 0;
    // The first entry with the wanted GUID wins. AddRef goes through slot 1 of the entry's own
    // table, and the caller owes one Release for it.
    for (auto& [guid, offered] : static_cast<HostObject*>(obj)->interfaces) {
      if (guid == *iid) {
        // The host's own object, counted directly.
        reinterpret_cast<AddRefFn>(InterfaceSlot(offered, 1))(offered);
        *intf = offered;
        return 1;
      }
    }
    return 0;
  }
  static void* ORB_STDCALL FindReferentObject(void* self, Caller, int32_t table, int32_t id) {
    Owner(self).RaiseIfAsked(self, 11);
    SubstituteHost& host = Owner(self);
    host.Record("11 " + std::to_string(table) + " " + std::to_string(id));
    platform::MutexLock lock(host.mutex_);
    for (const auto& entry : host.tables_[table]) {
      // Nil entries are stored with id 0, so the null test keeps a search for id 0 from ending at
      // one. Of two entries with the same id the first added is found.
      if (entry.object != nullptr && entry.id == id) return entry.object;
    }
    return nullptr;
  }
  static int32_t ORB_STDCALL ReferentCount(void* self, Caller, int32_t table) {
    Owner(self).RaiseIfAsked(self, 12);
    SubstituteHost& host = Owner(self);
    host.Record("12 " + std::to_string(table));
    platform::MutexLock lock(host.mutex_);
    // Nil entries count: a table with two items and one nil answers 3, and ReferentObjectAt gives
    // null for the nil's index.
    return static_cast<int32_t>(host.tables_[table].size());
  }
  static void* ORB_STDCALL ReferentObjectAt(void* self, Caller, int32_t table, int32_t index) {
    Owner(self).RaiseIfAsked(self, 13);
    SubstituteHost& host = Owner(self);
    host.Record("13 " + std::to_string(table) + " " + std::to_string(index));
    platform::MutexLock lock(host.mutex_);
    const auto& entries = host.tables_[table];
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(index)].object;
  }
  static int32_t ORB_STDCALL ListCount(void* self, Caller, void* list) {
    Owner(self).RaiseIfAsked(self, 16);
    Owner(self).Record("16 " + LabelOf(list));
    return list ? static_cast<int32_t>(static_cast<HostObject*>(list)->elements.size()) : 0;
  }
  static void* ORB_STDCALL ListItem(void* self, Caller, void* list, int32_t index) {
    Owner(self).RaiseIfAsked(self, 17);
    Owner(self).Record("17 " + LabelOf(list) + " " + std::to_string(index));
    if (list == nullptr) return nullptr;
    const auto& elements = static_cast<HostObject*>(list)->elements;
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<size_t>(index)];
  }

  // ---- Host interfaces: items and check items ----
  static HostInterface& Item(void* self) { return *static_cast<HostInterface*>(self); }
  static int32_t ORB_STDCALL ItemQueryInterface(void* self, const TGUID* iid, void** out) {
    if (out == nullptr) return static_cast<int32_t>(0x80004003u);
    *out = nullptr;
    HostInterface& item = Item(self);
    using K = HostInterface::Kind;
    // A kind outside these two is a check item. A kCheckLine, for one, answers to IUnknown,
    // iCheckItem and iCheckCurrLine, and refuses iPayBinding and IReferentItem.
    const bool referent = item.kind == K::kReferent || item.kind == K::kClassifier;
    const bool check = !referent;
    bool offered = *iid == IID_IUnknown || (referent && *iid == IID_IReferentItem) ||
                   (item.kind == K::kClassifier && *iid == IID_IClassifierItem) ||
                   (check && *iid == IID_iCheckItem) ||
                   (item.kind == K::kPrintCheck && *iid == IID_iPrintCheckItem) ||
                   (item.kind == K::kCheckLine && *iid == IID_iCheckCurrLine) ||
                   (item.kind == K::kPayBinding && *iid == IID_iPayBinding);
    if (!offered) return kE_NOINTERFACE;
    // One count and one address serve every interface of the object, so a Release through any of
    // them balances this.
    ++item.refs;
    *out = self;
    return kS_OK;
  }
  static uint32_t ORB_STDCALL ItemAddRef(void* self) { return static_cast<uint32_t>(++Item(self).refs); }
  static uint32_t ORB_STDCALL ItemRelease(void* self) {
    // Comes before the count goes down: a Release that raises leaves its reference in
    // HeldInterfaceRefs.
    RaiseIfAsked(self, 2);
    // Reaching 0 frees nothing; the object stays in the host's interfaces_.
    return static_cast<uint32_t>(--Item(self).refs);
  }
  static void ORB_STDCALL ItemName(void* self, char* buffer, int32_t capacity) {
    CopyName(Item(self).name, buffer, capacity);
  }
  static void ORB_STDCALL ItemAltName(void* self, char* buffer, int32_t capacity) {
    CopyName(Item(self).altName, buffer, capacity);
  }
  static void CopyName(const std::string& name, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    // capacity includes the closing zero: at 4, "Bread" becomes "Bre", and at 1 the text is empty.
    // The return above also keeps capacity - 1 from going negative before the cast.
    const size_t n = std::min(name.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
  }
  static int32_t ItemCode(void* self) { return Item(self).code; }
  static Bool ORB_STDCALL ItemIntProperty(void* self, const char* name, int32_t* value) {
    return AnswerValue(Item(self).intProperties, name, value);
  }
  static int32_t ORB_STDCALL ClassifierChild(void* self, int32_t index, const TGUID* iid, IUnknown** child) {
    *child = nullptr;
    const auto& children = Item(self).children;
    if (index < 0 || static_cast<size_t>(index) >= children.size()) return kE_NOINTERFACE;
    HostInterface* found = children[static_cast<size_t>(index)];
    if (found == nullptr) return kE_NOINTERFACE;
    // Goes through ItemQueryInterface on the child, so the child is counted for the caller and an
    // iid its kind does not offer is refused, with *child null.
    return ItemQueryInterface(found, iid, reinterpret_cast<void**>(child));
  }
  static int32_t ClassifierChildCount(void* self) { return static_cast<int32_t>(Item(self).children.size()); }
  static Bool ORB_STDCALL ClassifierContains(void* self, IReferentItem* item) {
    RaiseIfAsked(self, kClassifierContains);
    const auto& members = Item(self).members;
    // Members are compared by address. That works because ItemQueryInterface hands out the
    // object's own address for each interface.
    const auto* wanted = reinterpret_cast<const HostInterface*>(item);
    return std::find(members.begin(), members.end(), wanted) != members.end() ? 1 : 0;
  }
  static int32_t ORB_STDCALL SubItemCount(void* self) {
    RaiseIfAsked(self, kSubItemCount);
    return static_cast<int32_t>(Item(self).subItems.size());
  }
  // Takes the result's address before self, unlike the other slots. The table holds bare
  // addresses, so nothing checks this order against the caller's.
  static void ORB_STDCALL SubItem(IUnknown** result, void* self, int32_t index) {
    RaiseIfAsked(self, kSubItem);
    *result = nullptr;
    const auto& items = Item(self).subItems;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    HostInterface* found = items[static_cast<size_t>(index)];
    ++found->refs;
    *result = found->AsUnknown();
  }
};

// The slots in the host's register convention: each body forwards to its
// implementation, and on 32-bit x86 a thunk of the slot's name adapts the
// call to the body.
extern "C" {
Bool ORB_REGISTER_BODY(tq3host_GetObjInterface)(void* self, Caller caller, void* obj, const TGUID* iid,
                                                IUnknown** intf) {
  return ObjectSlots::GetObjInterface(self, caller, obj, iid, intf);
}
int32_t ORB_REGISTER_BODY(tq3host_ItemCode)(void* self) {
  RaiseIfAsked(self, kRefItemCode);
  return ObjectSlots::ItemCode(self);
}
int32_t ORB_REGISTER_BODY(tq3host_ClassifierChildCount)(void* self) {
  RaiseIfAsked(self, kClassifierChildCount);
  return ObjectSlots::ClassifierChildCount(self);
}
}
ORB_REGISTER_THUNK(tq3host_GetObjInterface, 2, 20)
ORB_REGISTER_THUNK(tq3host_ItemCode, 0, 4)
ORB_REGISTER_THUNK(tq3host_ClassifierChildCount, 0, 4)

void FillObjectSlots(SlotTables& t) {
  t.services[kGetObjProperty] = Slot(&ObjectSlots::GetObjProperty);
  t.services[kGetInt64Property] = Slot(&ObjectSlots::GetInt64Property);
  t.services[kGetStrProperty] = Slot(&ObjectSlots::GetStrProperty);
  // The three register-convention slots take their address from ORB_REGISTER_CODE; the
  // implementation's own address would bypass the thunk that adapts the call on 32-bit x86.
  t.services[kGetObjInterface] = Slot(ORB_REGISTER_CODE(tq3host_GetObjInterface));
  t.services[kFindReferentObject] = Slot(&ObjectSlots::FindReferentObject);
  t.services[kReferentCount] = Slot(&ObjectSlots::ReferentCount);
  t.services[kReferentObjectAt] = Slot(&ObjectSlots::ReferentObjectAt);
  t.services[kListCount] = Slot(&ObjectSlots::ListCount);
  t.services[kListItem] = Slot(&ObjectSlots::ListItem);
  // The first three slots keep the IUnknown order, which GetObjInterface relies on when it calls
  // slot 1.
  t.item[0] = Slot(&ObjectSlots::ItemQueryInterface);
  t.item[1] = Slot(&ObjectSlots::ItemAddRef);
  t.item[2] = Slot(&ObjectSlots::ItemRelease);
  t.item[kRefItemName] = Slot(&ObjectSlots::ItemName);
  t.item[kRefItemAltName] = Slot(&ObjectSlots::ItemAltName);
  t.item[kRefItemCode] = Slot(ORB_REGISTER_CODE(tq3host_ItemCode));
  t.item[kRefItemIntProperty] = Slot(&ObjectSlots::ItemIntProperty);
  t.item[kClassifierChild] = Slot(&ObjectSlots::ClassifierChild);
  t.item[kClassifierChildCount] = Slot(ORB_REGISTER_CODE(tq3host_ClassifierChildCount));
  t.item[kClassifierContains] = Slot(&ObjectSlots::ClassifierContains);
  // Check items share the item table except for slots 16 and 17.
  std::copy(std::begin(t.item), std::end(t.item), std::begin(t.checkItem));
  // These two must follow the copy, which would write over them.
  t.checkItem[kSubItemCount] = Slot(&ObjectSlots::SubItemCount);
  t.checkItem[kSubItem] = Slot(&ObjectSlots::SubItem);
}

// The kind picks the table once, at construction; the split is the same as in ItemQueryInterface,
// and a new referent kind must be added in both.
HostInterface::HostInterface(Kind k, std::string l)
    : table(k == Kind::kReferent || k == Kind::kClassifier ? TheSlotTables().item
                                                           : TheSlotTables().checkItem),
      kind(k),
      label(std::move(l)) {}

HostObject& SubstituteHost::AddObject(const std::string& label) {
  platform::MutexLock lock(mutex_);
  HostObject& object = objects_.emplace_back();
  object.label = label;
  return object;
}

HostInterface& SubstituteHost::AddItem(int32_t table, int32_t id, const std::string& label, bool classifier) {
  platform::MutexLock lock(mutex_);
  HostInterface& item = interfaces_.emplace_back(
      classifier ? HostInterface::Kind::kClassifier : HostInterface::Kind::kReferent, label);
  // An item has two records: the HostInterface is what gets counted, the HostObject is what the
  // tables and the property slots see. The table keeps the object's address, so objects_ has to be
  // a container whose elements stay put as it grows.
  HostObject& object = objects_.emplace_back();
  object.label = label;
  // Listed without an AddRef, so the host's own entry adds nothing to HeldInterfaceRefs.
  object.interfaces.emplace_back(IID_IReferentItem, item.AsUnknown());
  if (classifier) object.interfaces.emplace_back(IID_IClassifierItem, item.AsUnknown());
  tables_[table].push_back({id, &object});
  return item;
}

void SubstituteHost::AddNilToTable(int32_t table) {
  platform::MutexLock lock(mutex_);
  tables_[table].push_back({0, nullptr});
}

// The new item goes into no table and gets no HostObject, so FindReferentObject does not find it.
HostInterface& SubstituteHost::AddCheckItem(HostInterface::Kind kind, const std::string& label) {
  platform::MutexLock lock(mutex_);
  return interfaces_.emplace_back(kind, label);
}

int32_t SubstituteHost::HeldInterfaceRefs() const {
  platform::MutexLock lock(mutex_);
  int32_t held = 0;
  // The lock covers the list, not the counts: ItemAddRef and ItemRelease change refs without it,
  // so the sum is exact only while no other thread is taking or releasing references.
  for (const HostInterface& i : interfaces_) held += i.refs.load();
  return held;
}

}  // namespace host
