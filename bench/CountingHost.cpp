/*
 * Answers a module's calls on its host through tables of function pointers laid out like COM
 * interfaces. Each Face starts with a pointer to such a table and then names its CountingHost, so
 * a slot function gets from the self pointer to the host's state. A caller begins at Services(),
 * reaches the query face through QueryInterface and sends title commands to XmlQuery, which counts
 * them and wakes WaitForCommands. The tables are shared by all hosts, while mutex_ guards the host
 * strings and pairs the command count with its condition variable.
 */
#include "bench/CountingHost.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/HostSlots.h"
#include "frame/TQ3Contract.h"

namespace bench {

using namespace hostslots;

namespace {

constexpr int32_t kDatabaseVersion = 89;

intptr_t ORB_STDCALL Unused(void*) { return 0; }

// Copies at most *size bytes, then sets *size to the full length, so a caller can ask for the
// length with a null buffer or notice a cut answer. A value of 20 bytes with *size 8 copies 8 and
// reports 20. No terminating zero is written.
Bool Answer(const std::string& value, char* buffer, int32_t* size) {
  const auto length = static_cast<int32_t>(value.size());
  if (buffer != nullptr && *size > 0) std::memcpy(buffer, value.data(), static_cast<size_t>(std::min(*size, length)));
  *size = length;
  return 1;
}

}  // namespace

struct CountingSlots {
  static CountingHost& Owner(void* self) { return *static_cast<CountingHost::Face*>(self)->owner; }

  static int32_t ORB_STDCALL QueryInterface(void* self, const TGUID* iid, void** out) {
    CountingHost& host = Owner(self);
    *out = nullptr;
    if (*iid == IID_IUnknown) *out = self;
    if (*iid == IID_iTQ3HostXmlQuery && self == &host.services_) *out = &host.query_;
    return *out ? kS_OK : kE_NOINTERFACE;
  }
  // The host's interfaces outlive the module; counting is not needed.
  static uint32_t ORB_STDCALL AddRef(void*) { return 2; }
  // The count never reaches 0, so a caller that looks at it does not take the object for gone.
  static uint32_t ORB_STDCALL Release(void*) { return 1; }

  // An unknown name returns 0 and leaves *value untouched; a null name is read as empty text,
  // since a string_view cannot be built from null.
  static Bool ORB_STDCALL GetIntSysParameter(void* self, int32_t, int32_t, const char* name, int32_t* value) {
    const std::string_view n = name ? name : "";
    if (n == "#SYS#CheckDBVersion") *value = kDatabaseVersion;
    else if (n == "#SYS#TestMode") *value = Owner(self).testMode_ ? 1 : 0;
    else return 0;
    return 1;
  }
  static Bool ORB_STDCALL GetStrSysParameter(void*, int32_t, int32_t, const char*, char*, int32_t*) { return 0; }
  static Bool ORB_STDCALL GetIntSetting(void* self, Caller, int32_t index, int32_t* value) {
    if (index != 1) return 0;
    *value = Owner(self).logLevel_;
    return 1;
  }
  static Bool ORB_STDCALL GetStrSetting(void* self, Caller, int32_t index, char* buffer, int32_t* size) {
    if (index != 0) return 0;
    return Answer(Owner(self).logFile_, buffer, size);
  }
  // Resizes by replacing the block: the common prefix moves over and added bytes are zero, because
  // make_unique clears the array. Growing from 3 to 10 keeps 3 bytes and adds 7 zeros. A pointer
  // that is not in strings_ is dropped without being freed.
  static void ORB_REGISTER SetHostStringLength(void* self, char** str, int32_t length) {
    CountingHost& host = Owner(self);
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto bytes = std::make_unique<char[]>(static_cast<size_t>(std::max(length, 1)));
    if (*str != nullptr) {
      auto it = host.strings_.find(*str);
      if (it != host.strings_.end()) {
        std::memcpy(bytes.get(), it->second.bytes.get(), static_cast<size_t>(std::min(it->second.length, length)));
        // Frees the old block, so the copy must come first; other copies of the old pointer are
        // dead from here on.
        host.strings_.erase(it);
      }
      *str = nullptr;
    }
    if (length <= 0) return;
    *str = bytes.get();
    // The key was read before the move. Moving the unique_ptr leaves the block at its address, so
    // the pointer handed out stays good.
    host.strings_[*str] = {std::move(bytes), length};
  }
  // Looks the address up, not the text; a pointer that is not in the map, null included, has
  // length 0.
  static int32_t ORB_REGISTER HostStringLength(void* self, const char* str) {
    CountingHost& host = Owner(self);
    std::lock_guard<std::mutex> lock(host.mutex_);
    auto it = host.strings_.find(str);
    return it == host.strings_.end() ? 0 : it->second.length;
  }

  static void ORB_REGISTER XmlQuery(void* self, int32_t, const char* bytes,
                                    ORB_STACK_ARGS2(int32_t length, char** answer)) {
    CountingHost& host = Owner(self);
    const std::string_view query(bytes ? bytes : "", length > 0 ? static_cast<size_t>(length) : 0);
    if (query.find("<ORBVIDEO_SEND_TITLE>") == std::string_view::npos ||
        query.find("<ORBVIDEO_ZAV_TITLE>") == std::string_view::npos) {
      // Raised before commands_, so whoever sees a command counted also sees its malformed mark.
      // Such a command still counts in commands_.
      ++host.malformed_;
    }
    *answer = nullptr;
    {
      // commands_ is atomic, yet it is raised under the mutex: otherwise the change could fall
      // between a waiter's check and its sleep, and the wake-up would be lost.
      std::lock_guard<std::mutex> lock(host.mutex_);
      ++host.commands_;
    }
    host.changed_.notify_all();
  }
};

namespace {

template <class Fn>
void* Slot(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

struct Tables {
  void* services[kHostServicesSlotCount];
  void* query[4];
  Tables() {
    // Must run before the slots are set one by one, since it would overwrite them.
    std::fill(std::begin(services), std::end(services), Slot(&Unused));
    services[0] = query[0] = Slot(&CountingSlots::QueryInterface);
    services[1] = query[1] = Slot(&CountingSlots::AddRef);
    services[2] = query[2] = Slot(&CountingSlots::Release);
    services[kGetIntSysParameter] = Slot(&CountingSlots::GetIntSysParameter);
    services[kGetStrSysParameter] = Slot(&CountingSlots::GetStrSysParameter);
    services[kGetIntSetting] = Slot(&CountingSlots::GetIntSetting);
    services[kGetStrSetting] = Slot(&CountingSlots::GetStrSetting);
    services[kSetHostStringLength] = Slot(&CountingSlots::SetHostStringLength);
    services[kHostStringLength] = Slot(&CountingSlots::HostStringLength);
    query[kXmlQuery] = Slot(&CountingSlots::XmlQuery);
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

CountingHost::CountingHost(bool testMode, int32_t logLevel, const std::string& logFile)
    : services_{TheTables().services, this},
      query_{TheTables().query, this},
      testMode_(testMode),
      logLevel_(logLevel),
      logFile_(logFile) {}

// The cast relies on Face beginning with its table pointer, where a COM object keeps its own.
IUnknown* CountingHost::Services() { return reinterpret_cast<IUnknown*>(&services_); }

// `count` is the total since construction, not a number of further commands: after 5 commands,
// waiting for 5 returns at once. False means the timeout passed first.
bool CountingHost::WaitForCommands(uint64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return commands_.load() >= count; });
}

}  // namespace bench
