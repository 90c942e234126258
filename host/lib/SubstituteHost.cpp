#include "host/lib/SubstituteHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/HostSlots.h"
#include "platform/register_convention.h"

namespace host {

using namespace hostslots;

namespace {

std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

std::string LabelOf(const void* obj) {
  return obj ? static_cast<const HostObject*>(obj)->label : std::string("nil");
}

// Copies value into the module's buffer of capacity *size and reports the
// value's length (plus the bias of a careless host).
Bool AnswerText(const std::string& value, char* buffer, int32_t* size, int32_t bias, int32_t repeatBias) {
  const int32_t capacity = *size;
  if (capacity != 256 && capacity != 1024) bias += repeatBias;
  const auto length = static_cast<int32_t>(value.size());
  if (buffer != nullptr && capacity > 0) std::memcpy(buffer, value.data(), static_cast<size_t>(std::min(capacity, length)));
  *size = length + bias;
  return 1;
}

// Slots the module does not call: answer nothing, harmlessly.
intptr_t ORB_STDCALL Unused(void*) { return 0; }

}  // namespace

struct SlotImpl {
  static SubstituteHost& Owner(void* self) {
    return *static_cast<SubstituteHost::CountedObject*>(self)->owner;
  }

  // ---- IUnknown of the services and the query interface ----
  static int32_t ORB_STDCALL QueryInterface(void* self, const TGUID* iid, void** out) {
    if (out == nullptr) return static_cast<int32_t>(0x80004003u);
    *out = nullptr;
    SubstituteHost& host = Owner(self);
    SubstituteHost::CountedObject* found = nullptr;
    if (*iid == IID_IUnknown) {
      found = static_cast<SubstituteHost::CountedObject*>(self);
    } else if (*iid == IID_iTQ3HostXmlQuery && self == &host.services_) {
      std::lock_guard<std::mutex> lock(host.mutex_);
      if (host.offerQuery_) found = &host.query_;
    }
    if (found == nullptr) return kE_NOINTERFACE;
    ++found->refs;
    *out = found;
    return kS_OK;
  }
  static uint32_t ORB_STDCALL AddRef(void* self) {
    return static_cast<uint32_t>(++static_cast<SubstituteHost::CountedObject*>(self)->refs);
  }
  static uint32_t ORB_STDCALL Release(void* self) {
    auto* object = static_cast<SubstituteHost::CountedObject*>(self);
    const int32_t left = --object->refs;
    if (left < 0) Owner(self).Fault("release without reference");
    return static_cast<uint32_t>(left);
  }

  // ---- Services slots ----
  static Bool ORB_STDCALL GetIntSysParameter(void* self, int32_t zero, int32_t cash, const char* name,
                                             int32_t* value) {
    SubstituteHost& host = Owner(self);
    host.Record("3 " + std::to_string(zero) + " " + std::to_string(cash) + " " + (name ? name : "(null)"));
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto it = host.intParameters_.find(name ? name : "");
    if (it == host.intParameters_.end()) return 0;
    *value = it->second;
    return 1;
  }
  static Bool ORB_STDCALL GetStrSysParameter(void* self, int32_t zero, int32_t cash, const char* name,
                                             char* buffer, int32_t* size) {
    SubstituteHost& host = Owner(self);
    host.Record("4 " + std::to_string(zero) + " " + std::to_string(cash) + " " + (name ? name : "(null)") +
                " " + std::to_string(*size));
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto it = host.strParameters_.find(name ? name : "");
    if (it == host.strParameters_.end()) return 0;
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
  static Bool ORB_STDCALL GetIntSetting(void* self, Caller caller, int32_t index, int32_t* value) {
    SubstituteHost& host = Owner(self);
    host.Record("5 " + std::to_string(index));
    if (caller == nullptr) host.Fault("slot 5 without caller");
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto it = host.intSettings_.find(index);
    if (it == host.intSettings_.end()) return 0;
    *value = it->second;
    return 1;
  }
  static Bool ORB_STDCALL GetStrSetting(void* self, Caller caller, int32_t index, char* buffer,
                                        int32_t* size) {
    SubstituteHost& host = Owner(self);
    host.Record("6 " + std::to_string(index) + " " + std::to_string(*size));
    if (caller == nullptr) host.Fault("slot 6 without caller");
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto it = host.strSettings_.find(index);
    if (it == host.strSettings_.end()) return 0;
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
  static Bool ORB_STDCALL GetObjProperty(void* self, Caller, void* obj, const char* name, intptr_t* value) {
    Owner(self).Record("7 " + LabelOf(obj) + " " + name);
    if (obj == nullptr) return 0;
    const auto& values = static_cast<HostObject*>(obj)->values;
    auto it = values.find(name);
    if (it == values.end()) return 0;
    *value = it->second;
    return 1;
  }
  static Bool ORB_STDCALL GetInt64Property(void* self, Caller, void* obj, const char* name, int64_t* value) {
    Owner(self).Record("8 " + LabelOf(obj) + " " + name);
    if (obj == nullptr) return 0;
    const auto& values = static_cast<HostObject*>(obj)->int64s;
    auto it = values.find(name);
    if (it == values.end()) return 0;
    *value = it->second;
    return 1;
  }
  static Bool ORB_STDCALL GetStrProperty(void* self, Caller, void* obj, const char* name, char* buffer,
                                         int32_t* size) {
    SubstituteHost& host = Owner(self);
    host.Record("9 " + LabelOf(obj) + " " + name + " " + std::to_string(*size));
    if (obj == nullptr) return 0;
    const auto& values = static_cast<HostObject*>(obj)->texts;
    auto it = values.find(name);
    if (it == values.end()) return 0;
    std::lock_guard<std::mutex> lock(host.mutex_);
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
  static Bool GetObjInterface(void* self, Caller, void* obj, const TGUID* iid, IUnknown** intf) {
    Owner(self).Record("10 " + LabelOf(obj));
    *intf = nullptr;
    if (obj == nullptr) return 0;
    for (auto& [guid, offered] : static_cast<HostObject*>(obj)->interfaces) {
      if (guid == *iid) {
        Call<AddRefFn>(offered, 1);
        *intf = offered;
        return 1;
      }
    }
    return 0;
  }
  static void* ORB_STDCALL FindReferentObject(void* self, Caller, int32_t table, int32_t id) {
    SubstituteHost& host = Owner(self);
    host.Record("11 " + std::to_string(table) + " " + std::to_string(id));
    std::lock_guard<std::mutex> lock(host.mutex_);
    for (const auto& entry : host.tables_[table]) {
      if (entry.object != nullptr && entry.id == id) return entry.object;
    }
    return nullptr;
  }
  static int32_t ORB_STDCALL ReferentCount(void* self, Caller, int32_t table) {
    SubstituteHost& host = Owner(self);
    host.Record("12 " + std::to_string(table));
    std::lock_guard<std::mutex> lock(host.mutex_);
    return static_cast<int32_t>(host.tables_[table].size());
  }
  static void* ORB_STDCALL ReferentObjectAt(void* self, Caller, int32_t table, int32_t index) {
    SubstituteHost& host = Owner(self);
    host.Record("13 " + std::to_string(table) + " " + std::to_string(index));
    std::lock_guard<std::mutex> lock(host.mutex_);
    const auto& entries = host.tables_[table];
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(index)].object;
  }
  static int32_t ORB_STDCALL ListCount(void* self, Caller, void* list) {
    Owner(self).Record("16 " + LabelOf(list));
    return list ? static_cast<int32_t>(static_cast<HostObject*>(list)->elements.size()) : 0;
  }
  static void* ORB_STDCALL ListItem(void* self, Caller, void* list, int32_t index) {
    Owner(self).Record("17 " + LabelOf(list) + " " + std::to_string(index));
    if (list == nullptr) return nullptr;
    const auto& elements = static_cast<HostObject*>(list)->elements;
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<size_t>(index)];
  }
  static void SetHostStringLength(void* self, char** str, int32_t length) {
    SubstituteHost& host = Owner(self);
    std::lock_guard<std::mutex> lock(host.mutex_);
    if (str == nullptr) return host.FaultLocked("slot 21 without a host string reference");
    if (length < 0) return host.FaultLocked("slot 21 with a negative length");
    std::string kept;
    if (*str != nullptr) {
      auto it = host.hostStrings_.find(*str);
      if (it == host.hostStrings_.end())
        return host.FaultLocked("slot 21 with an unknown host string " + Hex(*str));
      kept.assign(it->second.first.get(), static_cast<size_t>(it->second.second));
      host.hostStrings_.erase(it);
      *str = nullptr;
    }
    if (length == 0) return;
    const int32_t size = std::max(length - host.shortfall_, 1);
    auto bytes = std::make_unique<char[]>(static_cast<size_t>(size));
    std::memcpy(bytes.get(), kept.data(), std::min(kept.size(), static_cast<size_t>(size)));
    *str = bytes.get();
    host.hostStrings_[*str] = {std::move(bytes), size};
  }
  static int32_t HostStringLength(void* self, const char* str) {
    SubstituteHost& host = Owner(self);
    std::lock_guard<std::mutex> lock(host.mutex_);
    if (str == nullptr) return 0;
    auto it = host.hostStrings_.find(str);
    if (it == host.hostStrings_.end()) {
      host.FaultLocked("slot 22 with an unknown host string " + Hex(str));
      return 0;
    }
    return it->second.second;
  }

  // ---- Host XML query interface, slot 3 ----
  static void XmlQuery(void* self, int32_t zero, const char* bytes, int32_t length, char** answer) {
    SubstituteHost& host = Owner(self);
    if (zero != 0) host.Fault("query with a first argument other than 0");
    if (length < 0 || (bytes == nullptr && length > 0)) return host.Fault("query with a bad length");
    if (answer == nullptr) return host.Fault("query without an answer reference");
    std::string query(bytes ? bytes : "", static_cast<size_t>(length));
    std::function<std::string(const std::string&)> handler;
    {
      std::lock_guard<std::mutex> lock(host.mutex_);
      ++host.queryCount_;
      if (host.keepQueries_) host.queries_.push_back(query);
      handler = host.queryHandler_;
    }
    host.queriesChanged_.notify_all();
    // Outside the lock: the handler may call back into the module or host.
    const std::string reply = handler ? handler(query) : std::string();
    if (!reply.empty()) {
      std::lock_guard<std::mutex> lock(host.mutex_);
      *answer = host.AllocateHostStringLocked(reply);
    }
  }

  // ---- Host interfaces: items and check items ----
  static HostInterface& Item(void* self) { return *static_cast<HostInterface*>(self); }
  static int32_t ORB_STDCALL ItemQueryInterface(void* self, const TGUID* iid, void** out) {
    if (out == nullptr) return static_cast<int32_t>(0x80004003u);
    *out = nullptr;
    HostInterface& item = Item(self);
    using K = HostInterface::Kind;
    const bool referent = item.kind == K::kReferent || item.kind == K::kClassifier;
    const bool check = !referent;
    bool offered = *iid == IID_IUnknown || (referent && *iid == IID_IReferentItem) ||
                   (item.kind == K::kClassifier && *iid == IID_IClassifierItem) ||
                   (check && *iid == IID_iCheckItem) ||
                   (item.kind == K::kPrintCheck && *iid == IID_iPrintCheckItem) ||
                   (item.kind == K::kCheckLine && *iid == IID_iCheckCurrLine) ||
                   (item.kind == K::kPayBinding && *iid == IID_iPayBinding);
    if (!offered) return kE_NOINTERFACE;
    ++item.refs;
    *out = self;
    return kS_OK;
  }
  static uint32_t ORB_STDCALL ItemAddRef(void* self) { return static_cast<uint32_t>(++Item(self).refs); }
  static uint32_t ORB_STDCALL ItemRelease(void* self) { return static_cast<uint32_t>(--Item(self).refs); }
  static void ORB_STDCALL ItemName(void* self, char* buffer, int32_t capacity) {
    CopyName(Item(self).name, buffer, capacity);
  }
  static void ORB_STDCALL ItemAltName(void* self, char* buffer, int32_t capacity) {
    CopyName(Item(self).altName, buffer, capacity);
  }
  static void CopyName(const std::string& name, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    const size_t n = std::min(name.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
  }
  static int32_t ItemCode(void* self) { return Item(self).code; }
  static Bool ORB_STDCALL ItemIntProperty(void* self, const char* name, int32_t* value) {
    const auto& props = Item(self).intProperties;
    auto it = props.find(name);
    if (it == props.end()) return 0;
    *value = it->second;
    return 1;
  }
  static int32_t ORB_STDCALL ClassifierChild(void* self, int32_t index, const TGUID* iid, IUnknown** child) {
    *child = nullptr;
    const auto& children = Item(self).children;
    if (index < 0 || static_cast<size_t>(index) >= children.size()) return kE_NOINTERFACE;
    HostInterface* found = children[static_cast<size_t>(index)];
    if (found == nullptr) return kE_NOINTERFACE;
    return ItemQueryInterface(found, iid, reinterpret_cast<void**>(child));
  }
  static int32_t ClassifierChildCount(void* self) {
    return static_cast<int32_t>(Item(self).children.size());
  }
  static Bool ORB_STDCALL ClassifierContains(void* self, IReferentItem* item) {
    const auto& members = Item(self).members;
    const auto* wanted = reinterpret_cast<const HostInterface*>(item);
    return std::find(members.begin(), members.end(), wanted) != members.end() ? 1 : 0;
  }
  static int32_t ORB_STDCALL SubItemCount(void* self) {
    return static_cast<int32_t>(Item(self).subItems.size());
  }
  static void ORB_STDCALL SubItem(IUnknown** result, void* self, int32_t index) {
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
  return SlotImpl::GetObjInterface(self, caller, obj, iid, intf);
}
void ORB_REGISTER_BODY(tq3host_SetHostStringLength)(void* self, char** str, int32_t length) {
  SlotImpl::SetHostStringLength(self, str, length);
}
int32_t ORB_REGISTER_BODY(tq3host_HostStringLength)(void* self, const char* str) {
  return SlotImpl::HostStringLength(self, str);
}
void ORB_REGISTER_BODY(tq3host_XmlQuery)(void* self, int32_t zero, const char* bytes, int32_t length,
                                          char** answer) {
  SlotImpl::XmlQuery(self, zero, bytes, length, answer);
}
int32_t ORB_REGISTER_BODY(tq3host_ItemCode)(void* self) { return SlotImpl::ItemCode(self); }
int32_t ORB_REGISTER_BODY(tq3host_ClassifierChildCount)(void* self) { return SlotImpl::ClassifierChildCount(self); }
}
ORB_REGISTER_THUNK(tq3host_GetObjInterface, 2, 20)
ORB_REGISTER_THUNK(tq3host_SetHostStringLength, 0, 12)
ORB_REGISTER_THUNK(tq3host_HostStringLength, 0, 8)
ORB_REGISTER_THUNK(tq3host_XmlQuery, 2, 20)
ORB_REGISTER_THUNK(tq3host_ItemCode, 0, 4)
ORB_REGISTER_THUNK(tq3host_ClassifierChildCount, 0, 4)

namespace {

template <class Fn>
void* Slot(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

void* Slot(const void* code) { return const_cast<void*>(code); }

// Tables of function pointers, the first word of every host object the
// module calls through.
struct Tables {
  void* services[kHostServicesSlotCount];
  void* query[4];
  void* item[23];

  Tables() {
    std::fill(std::begin(services), std::end(services), Slot(&Unused));
    std::fill(std::begin(item), std::end(item), Slot(&Unused));
    services[0] = query[0] = Slot(&SlotImpl::QueryInterface);
    services[1] = query[1] = Slot(&SlotImpl::AddRef);
    services[2] = query[2] = Slot(&SlotImpl::Release);
    services[kGetIntSysParameter] = Slot(&SlotImpl::GetIntSysParameter);
    services[kGetStrSysParameter] = Slot(&SlotImpl::GetStrSysParameter);
    services[kGetIntSetting] = Slot(&SlotImpl::GetIntSetting);
    services[kGetStrSetting] = Slot(&SlotImpl::GetStrSetting);
    services[kGetObjProperty] = Slot(&SlotImpl::GetObjProperty);
    services[kGetInt64Property] = Slot(&SlotImpl::GetInt64Property);
    services[kGetStrProperty] = Slot(&SlotImpl::GetStrProperty);
    services[kGetObjInterface] = Slot(ORB_REGISTER_CODE(tq3host_GetObjInterface));
    services[kFindReferentObject] = Slot(&SlotImpl::FindReferentObject);
    services[kReferentCount] = Slot(&SlotImpl::ReferentCount);
    services[kReferentObjectAt] = Slot(&SlotImpl::ReferentObjectAt);
    services[kListCount] = Slot(&SlotImpl::ListCount);
    services[kListItem] = Slot(&SlotImpl::ListItem);
    services[kSetHostStringLength] = Slot(ORB_REGISTER_CODE(tq3host_SetHostStringLength));
    services[kHostStringLength] = Slot(ORB_REGISTER_CODE(tq3host_HostStringLength));
    query[kXmlQuery] = Slot(ORB_REGISTER_CODE(tq3host_XmlQuery));
    item[0] = Slot(&SlotImpl::ItemQueryInterface);
    item[1] = Slot(&SlotImpl::ItemAddRef);
    item[2] = Slot(&SlotImpl::ItemRelease);
    item[kRefItemName] = Slot(&SlotImpl::ItemName);
    item[kRefItemAltName] = Slot(&SlotImpl::ItemAltName);
    item[kRefItemCode] = Slot(ORB_REGISTER_CODE(tq3host_ItemCode));
    item[kRefItemIntProperty] = Slot(&SlotImpl::ItemIntProperty);
    item[kClassifierChild] = Slot(&SlotImpl::ClassifierChild);
    item[kClassifierChildCount] = Slot(ORB_REGISTER_CODE(tq3host_ClassifierChildCount));
    item[kClassifierContains] = Slot(&SlotImpl::ClassifierContains);
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// Check items share the item table except for slots 16 and 17.
struct CheckTable {
  void* slots[23];
  CheckTable() {
    std::copy(std::begin(TheTables().item), std::end(TheTables().item), std::begin(slots));
    slots[kSubItemCount] = Slot(&SlotImpl::SubItemCount);
    slots[kSubItem] = Slot(&SlotImpl::SubItem);
  }
};

const void* const* CheckItemTable() {
  static const CheckTable table;
  return table.slots;
}

}  // namespace

HostInterface::HostInterface(Kind k, std::string l)
    : table(k == Kind::kReferent || k == Kind::kClassifier ? TheTables().item : CheckItemTable()),
      kind(k),
      label(std::move(l)) {}

SubstituteHost::SubstituteHost() {
  services_.table = TheTables().services;
  services_.owner = this;
  query_.table = TheTables().query;
  query_.owner = this;
}

SubstituteHost::~SubstituteHost() = default;

IUnknown* SubstituteHost::Services() { return reinterpret_cast<IUnknown*>(&services_); }

void SubstituteHost::SetIntSysParameter(const std::string& name, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  intParameters_[name] = value;
}

void SubstituteHost::SetStrSysParameter(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  strParameters_[name] = value;
}

void SubstituteHost::SetIntSetting(int32_t index, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  intSettings_[index] = value;
}

void SubstituteHost::SetStrSetting(int32_t index, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  strSettings_[index] = value;
}

void SubstituteHost::OfferQueryInterface(bool offer) {
  std::lock_guard<std::mutex> lock(mutex_);
  offerQuery_ = offer;
}

void SubstituteHost::SetQueryHandler(std::function<std::string(const std::string& query)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  queryHandler_ = std::move(handler);
}

std::vector<std::string> SubstituteHost::Queries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queries_;
}

size_t SubstituteHost::QueryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queryCount_;
}

bool SubstituteHost::WaitForQueries(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return queriesChanged_.wait_for(lock, timeout, [&] { return queryCount_ >= count; });
}

void SubstituteHost::KeepQueries(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepQueries_ = keep;
}

void SubstituteHost::SetReportedLengthBias(int32_t bias, int32_t repeatBias) {
  std::lock_guard<std::mutex> lock(mutex_);
  lengthBias_ = bias;
  repeatBias_ = repeatBias;
}

void SubstituteHost::SetAllocationShortfall(int32_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  shortfall_ = bytes;
}

size_t SubstituteHost::LiveHostStrings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hostStrings_.size();
}

std::string SubstituteHost::HostStringBytes(const char* str) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = hostStrings_.find(str);
  if (it == hostStrings_.end()) return {};
  return std::string(it->second.first.get(), static_cast<size_t>(it->second.second));
}

void SubstituteHost::FreeHostString(char*& str) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (str != nullptr) hostStrings_.erase(str);
  str = nullptr;
}

char* SubstituteHost::AllocateHostStringLocked(const std::string& bytes) {
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  char* str = buffer.get();
  hostStrings_[str] = {std::move(buffer), static_cast<int32_t>(bytes.size())};
  return str;
}

std::vector<std::string> SubstituteHost::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void SubstituteHost::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::vector<std::string> SubstituteHost::Faults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_;
}

void SubstituteHost::Record(std::string call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

void SubstituteHost::Fault(std::string what) {
  std::lock_guard<std::mutex> lock(mutex_);
  FaultLocked(std::move(what));
}

void SubstituteHost::FaultLocked(std::string what) { faults_.push_back(std::move(what)); }

HostObject& SubstituteHost::AddObject(const std::string& label) {
  std::lock_guard<std::mutex> lock(mutex_);
  HostObject& object = objects_.emplace_back();
  object.label = label;
  return object;
}

HostInterface& SubstituteHost::AddItem(int32_t table, int32_t id, const std::string& label, bool classifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  HostInterface& item = interfaces_.emplace_back(
      classifier ? HostInterface::Kind::kClassifier : HostInterface::Kind::kReferent, label);
  HostObject& object = objects_.emplace_back();
  object.label = label;
  object.interfaces.emplace_back(IID_IReferentItem, item.AsUnknown());
  if (classifier) object.interfaces.emplace_back(IID_IClassifierItem, item.AsUnknown());
  tables_[table].push_back({id, &object});
  return item;
}

void SubstituteHost::AddNilToTable(int32_t table) {
  std::lock_guard<std::mutex> lock(mutex_);
  tables_[table].push_back({0, nullptr});
}

HostInterface& SubstituteHost::AddCheckItem(HostInterface::Kind kind, const std::string& label) {
  std::lock_guard<std::mutex> lock(mutex_);
  return interfaces_.emplace_back(kind, label);
}

int32_t SubstituteHost::HeldInterfaceRefs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int32_t held = 0;
  for (const HostInterface& i : interfaces_) held += i.refs.load();
  return held;
}

}  // namespace host
