#include "frame/HostObjects.h"

#include <cstring>
#include <optional>

#include "frame/HostServices.h"
#include "frame/HostText.h"
#include "frame/InterfaceCommon.h"

using namespace hostslots;

namespace {

// Size of the first attempt only; a longer text is read again in full.
constexpr int32_t kAttributeCapacity = 1024;
// ItemText asks once and never repeats with a larger buffer, so a name comes back with at most 256
// bytes.
constexpr int32_t kItemTextCapacity = 256;
constexpr int32_t kServerTable = 94;
constexpr int32_t kRestaurantTable = 137;

// A counted interface taken out of an out parameter that already holds one.
template <class T>
HostPtr<T> AdoptAs(IUnknown* p) {
  // Adopt takes over the reference the host already counted. Building the pointer the ordinary way
  // would add a second one that nobody releases.
  return HostPtr<T>::Adopt(reinterpret_cast<T*>(p));
}

// One property of one object as the host's services answer it: nothing when
// there is no object, no host or no such property.
template <class Fn, class Value>
std::optional<Value> HostProperty(int slot, Caller caller, void* Obj, const std::string& PropName) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (Obj == nullptr || !host) return std::nullopt;
  // Starts at 0, so a slot that answers true without writing anything gives 0 and not an undefined
  // value.
  Value value = 0;
  if (!Call<Fn>(host.get(), slot, caller, Obj, PropName.c_str(), &value)) return std::nullopt;
  return value;
}

// The result is a raw pointer-wide word. Whether it is a host object or an integer depends on the
// property, and the caller must know which to cast to.
std::optional<intptr_t> ObjProperty(Caller caller, void* Obj, const std::string& PropName) {
  return HostProperty<GetObjPropertyFn, intptr_t>(kGetObjProperty, caller, Obj, PropName);
}

std::string ItemText(IReferentItem* Item, int slot) {
  if (Item == nullptr) return {};
  char buffer[kItemTextCapacity + 1] = {};
  Call<RefItemTextFn>(Item, slot, buffer, kItemTextCapacity);
  // The buffer has one byte more than the host is told of, and the search for the end stops at
  // 256, so a text that fills the whole capacity is still read correctly.
  return std::string(buffer, strnlen(buffer, kItemTextCapacity));
}

}  // namespace

void* tHostObjects::FindObjectForProp(void* Obj, std::string& PropName) {
  size_t dot;
  while (Obj != nullptr && (dot = PropName.find('.')) != std::string::npos) {
    const std::optional<intptr_t> value = ObjProperty(caller_, Obj, PropName.substr(0, dot));
    Obj = value ? reinterpret_cast<void*>(*value) : nullptr;
    PropName.erase(0, dot + 1);
  }
  return Obj;
}

void* tHostObjects::GetObjProperty(void* Obj, std::string PropName, void* defvalue) {
  Obj = FindObjectForProp(Obj, PropName);
  const std::optional<intptr_t> value = ObjProperty(caller_, Obj, PropName);
  return value ? reinterpret_cast<void*>(*value) : defvalue;
}

int32_t tHostObjects::GetIntProperty(void* Obj, std::string PropName, int32_t defvalue) {
  Obj = FindObjectForProp(Obj, PropName);
  const std::optional<intptr_t> value = ObjProperty(caller_, Obj, PropName);
  return value ? static_cast<int32_t>(*value) : defvalue;
}

int32_t tHostObjects::GetIntProperty(IReferentItem* R, const std::string& PropName, int32_t defvalue) {
  if (R == nullptr) return defvalue;
  int32_t value = 0;
  return Call<RefItemIntPropertyFn>(R, kRefItemIntProperty, PropName.c_str(), &value) ? value : defvalue;
}

int64_t tHostObjects::GetInt64Property(void* Obj, std::string PropName, int64_t defvalue) {
  Obj = FindObjectForProp(Obj, PropName);
  return HostProperty<GetInt64PropertyFn, int64_t>(kGetInt64Property, caller_, Obj, PropName)
      .value_or(defvalue);
}

std::string tHostObjects::GetStringProperty(void* Obj, std::string PropName, const std::string& defvalue) {
  Obj = FindObjectForProp(Obj, PropName);
  return GetStringAttribute(Obj, PropName, defvalue);
}

std::string tHostObjects::GetStringAttribute(void* Obj, const std::string& PropName,
                                             const std::string& defvalue) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (Obj == nullptr || !host) return defvalue;
  auto value = frame::ReadHostText(kAttributeCapacity, [&](char* buffer, int32_t* size) {
    return Call<GetStrPropertyFn>(host.get(), kGetStrProperty, caller_, Obj, PropName.c_str(), buffer,
                                  size) != 0;
  });
  return value ? *value : defvalue;
}

bool tHostObjects::GetObjInterface(void* Obj, const TGUID& IID, HostPtr<IUnknown>& Intf) {
  Intf.reset();
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (Obj == nullptr || !host) return false;
  IUnknown* out = nullptr;
  const bool offered = CallRegisterSlot<Bool>(host.get(), kGetObjInterface, caller_, Obj, &IID, &out) != 0;
  Intf = HostPtr<IUnknown>::Adopt(out);
  return offered && Intf;
}

HostPtr<IReferentItem> tHostObjects::FindReferentItem(int32_t RefNum, int32_t Id) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return {};
  void* object = Call<FindReferentObjectFn>(host.get(), kFindReferentObject, caller_, RefNum, Id);
  HostPtr<IUnknown> item;
  if (object == nullptr || !GetObjInterface(object, IID_IReferentItem, item)) return {};
  return HostPtr<IReferentItem>(reinterpret_cast<IReferentItem*>(item.get()));
}

HostPtr<IReferentItem> tHostObjects::FindReferentItemByCode(int32_t RefNum, int32_t Code) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return {};
  const int32_t count = Call<ReferentCountFn>(host.get(), kReferentCount, caller_, RefNum);
  for (int32_t i = 0; i < count; ++i) {
    void* object = Call<ReferentObjectAtFn>(host.get(), kReferentObjectAt, caller_, RefNum, i);
    HostPtr<IUnknown> found;
    if (object == nullptr || !GetObjInterface(object, IID_IReferentItem, found)) continue;
    HostPtr<IReferentItem> item(reinterpret_cast<IReferentItem*>(found.get()));
    // An item without "Status" counts as active; one at 0 or below is passed over.
    if (RefItemCode(item.get()) == Code && GetIntProperty(item.get(), "Status", 1) > 0) return item;
  }
  return {};
}

std::string tHostObjects::RefItemName(IReferentItem* Item) { return ItemText(Item, kRefItemName); }

std::string tHostObjects::RefItemAltName(IReferentItem* Item) { return ItemText(Item, kRefItemAltName); }

int32_t tHostObjects::RefItemCode(IReferentItem* Item) {
  return Item == nullptr ? 0 : CallRegisterSlot<int32_t>(Item, kRefItemCode);
}

HostPtr<IClassifierItem> tHostObjects::RefItemMainParent(IReferentItem* Item, int32_t ParentColID) {
  if (Item == nullptr) return {};
  int32_t parent = 0;
  if (!Call<RefItemIntPropertyFn>(Item, kRefItemIntProperty, "MainParentIdent", &parent)) return {};
  const HostPtr<IReferentItem> found = FindReferentItem(ParentColID, parent);
  return found.Query<IClassifierItem>(IID_IClassifierItem);
}

HostPtr<IReferentItem> tHostObjects::ThisServerItem() {
  return FindReferentItem(kServerTable, tInterfaceCommon::GetIntSysParameter(0, "#SYS#ThisServerIdent", 0));
}

HostPtr<IClassifierItem> tHostObjects::ThisRestaurantItem() {
  const HostPtr<IReferentItem> server = ThisServerItem();
  return RefItemMainParent(server.get(), kRestaurantTable);
}

HostPtr<IClassifierItem> tHostObjects::FindCategoryFor(IClassifierItem* Classification,
                                                       IReferentItem* MenuItem) {
  if (Classification == nullptr) return {};
  if (Call<ClassifierContainsFn>(Classification, kClassifierContains, MenuItem)) return Classification;
  const int32_t count = CallRegisterSlot<int32_t>(Classification, kClassifierChildCount);
  for (int32_t i = 0; i < count; ++i) {
    IUnknown* out = nullptr;
    const int32_t given =
        Call<ClassifierChildFn>(Classification, kClassifierChild, i, &IID_IClassifierItem, &out);
    HostPtr<IClassifierItem> child = AdoptAs<IClassifierItem>(out);
    if (given != kS_OK || !child) continue;
    if (Call<ClassifierContainsFn>(child.get(), kClassifierContains, MenuItem)) return child;
  }
  return {};
}

void tHostObjects::EnumCheckItems(void* Sessions, int32_t CheckItemRefColNum,
                                  tEnumCheckItemCallbackEx Callback, void* Param) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (Sessions == nullptr || !host || Callback.Code == nullptr) return;
  const int32_t sessions = Call<ListCountFn>(host.get(), kListCount, caller_, Sessions);
  for (int32_t s = 0; s < sessions; ++s) {
    void* session = Call<ListItemFn>(host.get(), kListItem, caller_, Sessions, s);
    void* lines = GetObjProperty(session, "Lines", nullptr);
    if (lines == nullptr) continue;
    const int32_t count = Call<ListCountFn>(host.get(), kListCount, caller_, lines);
    for (int32_t i = 0; i < count; ++i) {
      void* line = Call<ListItemFn>(host.get(), kListItem, caller_, lines, i);
      if (CheckItemRefColNum == 0 || GetIntProperty(line, "RefColNum", 0) == CheckItemRefColNum) {
        frame::CallHost(
            [&] { platform::CallRegister<void>(Callback.Code, Callback.Data, line, Param, session); });
      }
    }
  }
}

void tHostObjects::EnumPayBindings(iPrintCheckItem* PrintCheck, tEnumPayBindingCallback Callback,
                                   void* Param) {
  if (PrintCheck == nullptr || Callback.Code == nullptr) return;
  const int32_t lines = Call<SubItemCountFn>(PrintCheck, kSubItemCount);
  for (int32_t l = 0; l < lines; ++l) {
    IUnknown* rawLine = nullptr;
    const auto lineAt = reinterpret_cast<SubItemFn>(InterfaceSlot(PrintCheck, kSubItem));
    frame::CallHost([&] { lineAt(&rawLine, PrintCheck, l); });
    const HostPtr<iCheckCurrLine> line = AdoptAs<iCheckCurrLine>(rawLine);
    if (!line) continue;
    const int32_t bindings = Call<SubItemCountFn>(line.get(), kSubItemCount);
    for (int32_t b = 0; b < bindings; ++b) {
      IUnknown* rawBinding = nullptr;
      const auto bindingAt = reinterpret_cast<SubItemFn>(InterfaceSlot(line.get(), kSubItem));
      frame::CallHost([&] { bindingAt(&rawBinding, line.get(), b); });
      const HostPtr<iPayBinding> binding = AdoptAs<iPayBinding>(rawBinding);
      if (binding)
        frame::CallHost([&] {
          platform::CallRegister<void>(Callback.Code, Callback.Data, binding.get(), line.get(), Param);
        });
    }
  }
}
