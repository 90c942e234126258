#pragma once
// The substitute host's object model: host objects, which the module sees as
// opaque pointers and reads through the services (slots 7 to 10, 16 and 17),
// and counted host interface objects (reference-table items, classifiers,
// check items) with tables of their own. The host owns them all; fill them
// before the module looks at them.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/TQ3Interfaces.h"
#include "platform/host_code.h"

namespace host {

// A host object, seen by the module as an opaque pointer (slots 7 to 10, 16
// and 17 of the services). Fill it before the module looks at it.
struct HostObject {
  std::string label;                                    // names the object in Calls()
  std::map<std::string, intptr_t> values;               // slot 7: int32s and objects
  std::map<std::string, int64_t> int64s;                // slot 8
  std::map<std::string, std::string> texts;             // slot 9
  std::vector<void*> elements;                          // slots 16, 17: the object as a list
  std::vector<std::pair<TGUID, IUnknown*>> interfaces;  // slot 10

  void SetObject(const std::string& name, const HostObject* object) {
    values[name] = reinterpret_cast<intptr_t>(object);
  }
};

// A counted host interface object with a table the substitute host builds:
// a reference-table item (IReferentItem, IClassifierItem when it is a
// classifier) or a check item (iPrintCheckItem, iCheckCurrLine, iPayBinding).
struct HostInterface {
  enum class Kind { kReferent, kClassifier, kPrintCheck, kCheckLine, kPayBinding };
  HostInterface(Kind kind, std::string label);

  const void* const* table;  // first: the table the module calls through
  const Kind kind;
  const std::string label;
  std::atomic<int32_t> refs{0};  // references the module holds
  // Referent and classifier items.
  std::string name;
  std::string altName;
  int32_t code = 0;
  std::map<std::string, int32_t> intProperties;  // slot 14
  std::vector<HostInterface*> children;          // classifier slots 18, 19; null: cannot be given
  std::vector<const HostInterface*> members;     // classifier slot 22
  // Check items: the lines of a check, the bindings of a line (slots 16, 17).
  std::vector<HostInterface*> subItems;
  // The next call of slot raiseSlot raises as raiseHow says, once (a C++
  // exception carries "host failed"); -1: none.
  std::atomic<int> raiseSlot{-1};
  platform::HostRaise raiseHow{};

  IUnknown* AsUnknown() { return reinterpret_cast<IUnknown*>(this); }
  IReferentItem* AsReferent() { return reinterpret_cast<IReferentItem*>(this); }
  IClassifierItem* AsClassifier() { return reinterpret_cast<IClassifierItem*>(this); }
  iPrintCheckItem* AsPrintCheck() { return reinterpret_cast<iPrintCheckItem*>(this); }
};

}  // namespace host
