// Host strings: buffers that the host owns and the module asks for, resizes,
// measures and frees through slots 21 and 22.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/lib/SlotTables.h"
#include "platform/register_convention.h"

namespace host {

using namespace hostslots;

namespace {

std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

}  // namespace

struct StringSlots {
  static SubstituteHost& Owner(void* self) { return OwnerOf(self); }

  // Resizes by replacement: the old buffer leaves the table and a new one takes its place, so a
  // nonzero length changes the pointer in str and earlier copies of it go stale. Length 0 frees
  // the string and leaves null. A refused call changes neither the table nor str.
  static void SetHostStringLength(void* self, char** str, int32_t length) {
    SubstituteHost& host = Owner(self);
    platform::MutexLock lock(host.mutex_);
    if (str == nullptr) return host.FaultLocked("slot 21 without a host string reference");
    if (length < 0) return host.FaultLocked("slot 21 with a negative length");
    std::string kept;
    if (*str != nullptr) {
      auto it = host.hostStrings_.find(*str);
      if (it == host.hostStrings_.end())
        return host.FaultLocked("slot 21 with an unknown host string " + Hex(*str));
      // Copied before the erase, which destroys the buffer that the bytes live in.
      kept.assign(it->second.first.get(), static_cast<size_t>(it->second.second));
      host.hostStrings_.erase(it);
      *str = nullptr;
    }
    if (length == 0) return;
    // The shortfall makes the host give less than was asked, but at least one byte: length 10 with
    // a shortfall of 4 gives 6, and length 3 gives 1.
    const int32_t size = std::max(length - host.shortfall_, 1);
    auto bytes = std::make_unique<char[]>(static_cast<size_t>(size));
    // Copies what fits; make_unique has zeroed the rest, so a string that grows ends in zero
    // bytes.
    std::memcpy(bytes.get(), kept.data(), std::min(kept.size(), static_cast<size_t>(size)));
    *str = bytes.get();
    host.hostStrings_[*str] = {std::move(bytes), size};
  }
  static int32_t HostStringLength(void* self, const char* str) {
    SubstituteHost& host = Owner(self);
    platform::MutexLock lock(host.mutex_);
    if (str == nullptr) return 0;
    auto it = host.hostStrings_.find(str);
    if (it == host.hostStrings_.end()) {
      host.FaultLocked("slot 22 with an unknown host string " + Hex(str));
      return 0;
    }
    // The recorded size, not a search for a NUL: after a shortfall it is smaller than the length
    // requested.
    return it->second.second;
  }
};

// Both slots are in the host's register convention: each body forwards to
// its implementation, and on 32-bit x86 a thunk of the slot's name adapts the
// call to the body.
extern "C" {
void ORB_REGISTER_BODY(tq3host_SetHostStringLength)(void* self, char** str, int32_t length) {
  // Comes before the implementation, so a raise here leaves the string and the table as they were.
  OwnerOf(self).RaiseIfAsked(self, kSetHostStringLength);
  StringSlots::SetHostStringLength(self, str, length);
}
int32_t ORB_REGISTER_BODY(tq3host_HostStringLength)(void* self, const char* str) {
  OwnerOf(self).RaiseIfAsked(self, kHostStringLength);
  return StringSlots::HostStringLength(self, str);
}
}
ORB_REGISTER_THUNK(tq3host_SetHostStringLength, 0, 12)
ORB_REGISTER_THUNK(tq3host_HostStringLength, 0, 8)

void FillStringSlots(SlotTables& t) {
  t.services[kSetHostStringLength] = Slot(ORB_REGISTER_CODE(tq3host_SetHostStringLength));
  t.services[kHostStringLength] = Slot(ORB_REGISTER_CODE(tq3host_HostStringLength));
}

// Applies to later calls of slot 21 only; AllocateHostStringLocked gives full-size buffers
// regardless.
void SubstituteHost::SetAllocationShortfall(int32_t bytes) {
  platform::MutexLock lock(mutex_);
  shortfall_ = bytes;
}

size_t SubstituteHost::LiveHostStrings() const {
  platform::MutexLock lock(mutex_);
  return hostStrings_.size();
}

std::string SubstituteHost::HostStringBytes(const char* str) const {
  platform::MutexLock lock(mutex_);
  auto it = hostStrings_.find(str);
  if (it == hostStrings_.end()) return {};
  return std::string(it->second.first.get(), static_cast<size_t>(it->second.second));
}

// Clears the caller's pointer in each case; a pointer that is not in the table is ignored without
// a fault.
void SubstituteHost::FreeHostString(char*& str) {
  platform::MutexLock lock(mutex_);
  if (str != nullptr) hostStrings_.erase(str);
  str = nullptr;
}

// The caller holds mutex_. The buffer has no NUL added, so readers need the size stored beside it.
char* SubstituteHost::AllocateHostStringLocked(const std::string& bytes) {
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  char* str = buffer.get();
  hostStrings_[str] = {std::move(buffer), static_cast<int32_t>(bytes.size())};
  return str;
}

}  // namespace host
