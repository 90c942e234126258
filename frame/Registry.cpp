#include "frame/Registry.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "frame/InterfaceCommon.h"
#include "platform/critical_section.h"

namespace frame {

namespace {

// Set once the registry itself is gone (the module's statics are destroyed
// at unload or at process exit); trivially destructible, so it stays readable.
constinit std::atomic<bool> gRegistryGone{false};

struct RegistryState {
  ~RegistryState() { gRegistryGone = true; }
  // Held while an object is found or made, so that no two objects of one
  // number are made; the object is made outside cs, since a constructor that
  // fails runs the base's destructor, which leaves the registry.
  platform::Mutex making ACQUIRED_BEFORE(cs);
  platform::Mutex cs;
  std::vector<tInterfaceCommon*> slots GUARDED_BY(cs);  // null: an empty slot
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

constexpr size_t kGrowBy = 4;

// The first empty slot, made when there is none.
tInterfaceCommon*& EmptySlot(RegistryState& s) REQUIRES(s.cs) {
  auto empty = std::find(s.slots.begin(), s.slots.end(), nullptr);
  if (empty == s.slots.end()) {
    const size_t first = s.slots.size();
    s.slots.resize(first + kGrowBy, nullptr);
    empty = s.slots.begin() + static_cast<ptrdiff_t>(first);
  }
  return *empty;
}

}  // namespace

void RegistryLeave(tInterfaceCommon* object) {
  // A host that releases its last object after exit began destroying the
  // module's statics finds no registry to leave.
  if (gRegistryGone) return;
  RegistryState& s = State();
  platform::MutexLock lock(s.cs);
  auto found = std::find(s.slots.begin(), s.slots.end(), object);
  if (found != s.slots.end()) *found = nullptr;
}

ComPtr<tInterfaceCommon> RegistryFindOrCreate(int32_t number, const std::function<tInterfaceCommon*()>& make,
                                              bool& created) {
  RegistryState& s = State();
  platform::MutexLock makingLock(s.making);
  created = false;
  {
    platform::MutexLock lock(s.cs);
    for (tInterfaceCommon* object : s.slots) {
      // A count of 0 means its destructor is running: it cannot be revived.
      if (object != nullptr && object->Number == number && object->TryAddRefObject()) {
        return ComPtr<tInterfaceCommon>::Adopt(object);
      }
    }
  }
  ComPtr<tInterfaceCommon> fresh(make());
  {
    platform::MutexLock lock(s.cs);
    EmptySlot(s) = fresh.get();
  }
  created = true;
  return fresh;
}

size_t RegistryLiveCount() {
  RegistryState& s = State();
  platform::MutexLock lock(s.cs);
  return static_cast<size_t>(
      std::count_if(s.slots.begin(), s.slots.end(), [](auto* o) { return o != nullptr; }));
}

ptrdiff_t RegistrySlotOf(const tInterfaceCommon* object) {
  RegistryState& s = State();
  platform::MutexLock lock(s.cs);
  auto found = std::find(s.slots.begin(), s.slots.end(), object);
  return found == s.slots.end() ? -1 : found - s.slots.begin();
}

void RegistryRelease() {
  RegistryState& s = State();
  platform::MutexLock lock(s.cs);
  std::vector<tInterfaceCommon*>().swap(s.slots);
}

}  // namespace frame
