// The services: their IUnknown, system parameters and interface settings,
// the record of calls and faults; and the slot tables put together.
#include "host/lib/SubstituteHost.h"

#include <algorithm>
#include <cstring>

#include "host/lib/SlotTables.h"

namespace host {

using namespace hostslots;

namespace {

// Slots the module does not call: answer nothing, harmlessly.
intptr_t ORB_STDCALL Unused(void*) { return 0; }

}  // namespace

// The cast is unchecked: self must be the address of a host's services_ or query_ member, which is
// what the module holds as its interface pointer.
SubstituteHost& OwnerOf(void* self) { return *static_cast<SubstituteHost::CountedObject*>(self)->owner; }

// On entry *size is the buffer's capacity, on return the value's full length plus bias, even if
// less was copied. With bias 2 and repeatBias 3, a 300-byte value asked for with capacity 256
// copies 256 bytes and reports 302; asked for again with 302 it copies all 300 and reports 305. No
// NUL is added.
Bool AnswerText(const std::string& value, char* buffer, int32_t* size, int32_t bias, int32_t repeatBias) {
  const int32_t capacity = *size;
  if (capacity != 256 && capacity != 1024) bias += repeatBias;
  const auto length = static_cast<int32_t>(value.size());
  // A null buffer or a capacity of 0 or less copies nothing but still learns the length; the test
  // also keeps a negative capacity from becoming a huge size_t.
  if (buffer != nullptr && capacity > 0)
    std::memcpy(buffer, value.data(), static_cast<size_t>(std::min(capacity, length)));
  *size = length + bias;
  return 1;
}

// The IUnknown of the services and of the query interface, and the slots of
// system parameters and interface settings.
struct ServiceSlots {
  static SubstituteHost& Owner(void* self) { return OwnerOf(self); }

  static int32_t ORB_STDCALL QueryInterface(void* self, const TGUID* iid, void** out) {
    Owner(self).RaiseIfAsked(self, 0);
    if (out == nullptr) return static_cast<int32_t>(0x80004003u);
    *out = nullptr;
    SubstituteHost& host = Owner(self);
    SubstituteHost::CountedObject* found = nullptr;
    if (*iid == IID_IUnknown) {
      found = static_cast<SubstituteHost::CountedObject*>(self);
    } else if (*iid == IID_iTQ3HostXmlQuery && self == &host.services_) {
      platform::MutexLock lock(host.mutex_);
      if (host.offerQuery_) found = &host.query_;
    }
    if (found == nullptr) return kE_NOINTERFACE;
    ++found->refs;
    *out = found;
    return kS_OK;
  }
  static uint32_t ORB_STDCALL AddRef(void* self) {
    Owner(self).RaiseIfAsked(self, 1);
    return static_cast<uint32_t>(++static_cast<SubstituteHost::CountedObject*>(self)->refs);
  }
  static uint32_t ORB_STDCALL Release(void* self) {
    Owner(self).RaiseIfAsked(self, 2);
    auto* object = static_cast<SubstituteHost::CountedObject*>(self);
    const int32_t left = --object->refs;
    if (left < 0) Owner(self).Fault("release without reference");
    return static_cast<uint32_t>(left);
  }

  static Bool ORB_STDCALL GetIntSysParameter(void* self, int32_t zero, int32_t cash, const char* name,
                                             int32_t* value) {
    Owner(self).RaiseIfAsked(self, 3);
    SubstituteHost& host = Owner(self);
    host.Record("3 " + std::to_string(zero) + " " + std::to_string(cash) + " " + (name ? name : "(null)"));
    platform::MutexLock lock(host.mutex_);
    return AnswerValue(host.intParameters_, std::string(name ? name : ""), value);
  }
  static Bool ORB_STDCALL GetStrSysParameter(void* self, int32_t zero, int32_t cash, const char* name,
                                             char* buffer, int32_t* size) {
    Owner(self).RaiseIfAsked(self, 4);
    SubstituteHost& host = Owner(self);
    host.Record("4 " + std::to_string(zero) + " " + std::to_string(cash) + " " + (name ? name : "(null)") +
                " " + std::to_string(*size));
    platform::MutexLock lock(host.mutex_);
    auto it = host.strParameters_.find(name ? name : "");
    if (it == host.strParameters_.end()) return 0;
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
  static Bool ORB_STDCALL GetIntSetting(void* self, Caller caller, int32_t index, int32_t* value) {
    Owner(self).RaiseIfAsked(self, 5);
    SubstituteHost& host = Owner(self);
    host.Record("5 " + std::to_string(index));
    if (caller == nullptr) host.Fault("slot 5 without caller");
    platform::MutexLock lock(host.mutex_);
    return AnswerValue(host.intSettings_, index, value);
  }
  static Bool ORB_STDCALL GetStrSetting(void* self, Caller caller, int32_t index, char* buffer,
                                        int32_t* size) {
    Owner(self).RaiseIfAsked(self, 6);
    SubstituteHost& host = Owner(self);
    host.Record("6 " + std::to_string(index) + " " + std::to_string(*size));
    if (caller == nullptr) host.Fault("slot 6 without caller");
    platform::MutexLock lock(host.mutex_);
    auto it = host.strSettings_.find(index);
    if (it == host.strSettings_.end()) return 0;
    return AnswerText(it->second, buffer, size, host.lengthBias_, host.repeatBias_);
  }
};

void FillServiceSlots(SlotTables& t) {
  // The services and the query interface can share these three functions because both are
  // CountedObject, and self tells which one was called.
  t.services[0] = t.query[0] = Slot(&ServiceSlots::QueryInterface);
  t.services[1] = t.query[1] = Slot(&ServiceSlots::AddRef);
  t.services[2] = t.query[2] = Slot(&ServiceSlots::Release);
  t.services[kGetIntSysParameter] = Slot(&ServiceSlots::GetIntSysParameter);
  t.services[kGetStrSysParameter] = Slot(&ServiceSlots::GetStrSysParameter);
  t.services[kGetIntSetting] = Slot(&ServiceSlots::GetIntSetting);
  t.services[kGetStrSetting] = Slot(&ServiceSlots::GetStrSetting);
}

const SlotTables& TheSlotTables() {
  // A function-local static is built once even when several threads arrive together, and all hosts
  // then share the tables.
  static const SlotTables tables = [] {
    SlotTables t;
    // The default goes in before the Fill functions, which then replace slots of their own;
    // filling afterwards would wipe them out.
    std::fill(std::begin(t.services), std::end(t.services), Slot(&Unused));
    std::fill(std::begin(t.query), std::end(t.query), Slot(&Unused));
    std::fill(std::begin(t.item), std::end(t.item), Slot(&Unused));
    FillServiceSlots(t);
    FillStringSlots(t);
    FillQuerySlots(t);
    FillObjectSlots(t);
    return t;
  }();
  return tables;
}

SubstituteHost::SubstituteHost() {
  // The table pointer is the first member of CountedObject, where a caller of a COM interface
  // expects it. The owner pointer ties both objects to this address, so the host must not move.
  services_.table = TheSlotTables().services;
  services_.owner = this;
  query_.table = TheSlotTables().query;
  query_.owner = this;
}

SubstituteHost::~SubstituteHost() = default;

// Adds no reference, so ServicesRefs counts only what others have taken.
IUnknown* SubstituteHost::Services() { return reinterpret_cast<IUnknown*>(&services_); }

void SubstituteHost::SetIntSysParameter(const std::string& name, int32_t value) {
  platform::MutexLock lock(mutex_);
  intParameters_[name] = value;
}

void SubstituteHost::SetStrSysParameter(const std::string& name, const std::string& value) {
  platform::MutexLock lock(mutex_);
  strParameters_[name] = value;
}

void SubstituteHost::SetIntSetting(int32_t index, int32_t value) {
  platform::MutexLock lock(mutex_);
  intSettings_[index] = value;
}

void SubstituteHost::SetStrSetting(int32_t index, const std::string& value) {
  platform::MutexLock lock(mutex_);
  strSettings_[index] = value;
}

void SubstituteHost::SetReportedLengthBias(int32_t bias, int32_t repeatBias) {
  platform::MutexLock lock(mutex_);
  lengthBias_ = bias;
  repeatBias_ = repeatBias;
}

std::vector<std::string> SubstituteHost::Calls() const {
  platform::MutexLock lock(mutex_);
  return calls_;
}

void SubstituteHost::ClearCalls() {
  platform::MutexLock lock(mutex_);
  calls_.clear();
}

std::vector<std::string> SubstituteHost::Faults() const {
  platform::MutexLock lock(mutex_);
  return faults_;
}

void SubstituteHost::RaiseIn(Table table, int slot, const platform::HostRaise& how, std::string message,
                             int times, int skip) {
  platform::MutexLock lock(mutex_);
  raises_.push_back({table, slot, how, std::move(message), times, skip});
}

int SubstituteHost::RaisedCount() const {
  platform::MutexLock lock(mutex_);
  return raised_;
}

void SubstituteHost::RaiseIfAsked(void* self, int slot) {
  const Table table = self == &services_ ? Table::Services : Table::Query;
  platform::HostRaise how{};
  char message[128] = {};
  bool raise = false;
  {
    platform::MutexLock lock(mutex_);
    for (PlannedRaise& planned : raises_) {
      if (planned.table != table || planned.slot != slot || planned.times == 0) continue;
      if (planned.skip > 0) {
        --planned.skip;
        continue;
      }
      --planned.times;
      ++raised_;
      how = planned.how;
      planned.message.copy(message, sizeof message - 1);
      raise = true;
      break;
    }
  }
  // Raised with nothing of this host held: a structured exception runs no
  // destructor of the frames it leaves.
  if (raise) platform::RaiseAsHost(how, message);
}

void SubstituteHost::Record(std::string call) {
  platform::MutexLock lock(mutex_);
  calls_.push_back(std::move(call));
}

void SubstituteHost::Fault(std::string what) {
  platform::MutexLock lock(mutex_);
  FaultLocked(std::move(what));
}

// For callers that already hold mutex_, where Fault would lock it a second time.
void SubstituteHost::FaultLocked(std::string what) { faults_.push_back(std::move(what)); }

}  // namespace host
