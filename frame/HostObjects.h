#pragma once
// The read-only look at the host's own objects that every interface object
// has (tInterfaceCommon::HostObjects): properties along dotted paths,
// reference-table items, the check items of sessions and the pay bindings of
// a printed check. Thin layers over the host services and the host's object
// interfaces; they ask as the interface object they were made for. Missing
// properties and items, nil objects and a missing host services interface
// give the default or nil; nothing is reported. What the host raises reaches
// the caller.
#include <cstdint>
#include <string>

#include "frame/HostSlots.h"
#include "frame/TQ3Interfaces.h"

// Callbacks of the host object helpers: methods (code, then object) in the
// host's register convention, called through platform::CallRegister with one
// stack argument each.
// Code(Self, Obj, Param, Session)
struct tEnumCheckItemCallbackEx {
  const void* Code;
  void* Data;
};
// Code(Self, PayBinding as iPayBinding*, CurrLine as iCheckCurrLine*, Param)
struct tEnumPayBindingCallback {
  const void* Code;
  void* Data;
};

class tHostObjects {
 public:
  // `caller`: the interface object the host slots receive first.
  explicit tHostObjects(iTQ3CommonInterface* caller) : caller_(caller) {}

  // Follows the dotted path in PropName through pointer properties and
  // leaves PropName holding its last component.
  void* FindObjectForProp(void* Obj, std::string& PropName);
  void* GetObjProperty(void* Obj, std::string PropName, void* defvalue);
  int32_t GetIntProperty(void* Obj, std::string PropName, int32_t defvalue);
  int32_t GetIntProperty(IReferentItem* R, const std::string& PropName, int32_t defvalue);
  int64_t GetInt64Property(void* Obj, std::string PropName, int64_t defvalue);
  std::string GetStringProperty(void* Obj, std::string PropName, const std::string& defvalue);
  std::string GetStringAttribute(void* Obj, const std::string& PropName, const std::string& defvalue);
  bool GetObjInterface(void* Obj, const TGUID& IID, HostPtr<IUnknown>& Intf);
  HostPtr<IReferentItem> FindReferentItem(int32_t RefNum, int32_t Id);
  HostPtr<IReferentItem> FindReferentItemByCode(int32_t RefNum, int32_t Code);
  static std::string RefItemName(IReferentItem* Item);
  static std::string RefItemAltName(IReferentItem* Item);
  static int32_t RefItemCode(IReferentItem* Item);
  HostPtr<IClassifierItem> RefItemMainParent(IReferentItem* Item, int32_t ParentColID);
  HostPtr<IReferentItem> ThisServerItem();
  HostPtr<IClassifierItem> ThisRestaurantItem();
  static HostPtr<IClassifierItem> FindCategoryFor(IClassifierItem* Classification, IReferentItem* MenuItem);
  void EnumCheckItems(void* Sessions, int32_t CheckItemRefColNum, tEnumCheckItemCallbackEx Callback,
                      void* Param);
  void EnumPayBindings(iPrintCheckItem* PrintCheck, tEnumPayBindingCallback Callback, void* Param);

 private:
  iTQ3CommonInterface* caller_;
};
