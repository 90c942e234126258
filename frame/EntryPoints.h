#pragma once
// The bodies of the six exports (frame/Exports.cpp only forwards). Each runs
// at the host boundary (frame/Boundary.h): no exception gets out and the
// host's floating-point state is kept. Null pointers from the host give 13
// ("Bad interface parameters") or false, and nothing is written through them.
// The host calls InitDll first, then any number of Get*Interface, and
// DoneDll last.
#include <cstdint>

#include "frame/TQ3Contract.h"
#include "standart/stdtypes/Unknown.h"

namespace frame {

inline constexpr uint32_t kServerEventMask = 0x18000000u;
inline constexpr int32_t kMinDatabaseVersion = 89;

// Kind 0 or 3: fills DLLInfo from the registered class and returns true.
// Otherwise false with errorCode 114 (13 for a null DLLInfo, 1 without a
// registered class, 5 when filling raised).
bool InitDll(int32_t kind, tDLLInfo* DLLInfo, int32_t* errorCode) noexcept;
// Waits, at most 10 s, for threads still calling the host for objects
// already destroyed (frame/DetachedHostWork.h); pins the module when objects
// are still alive, then releases the registry and the host services
// interface.
void DoneDll() noexcept;
// The version check, then the object of that number as iTQ3ServerInterface,
// created and initialised when there is none. Initialize returning non-zero
// gives that value, raising gives 8, any other failure 5: Intf empty then
// and no object left.
int32_t GetServerInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept;
// The version check (no database minimum), then 2 with Intf empty: this
// module implements no client-side interface.
int32_t GetClientInterface(int32_t* Version, IUnknown* Host, int32_t Number, void** Intf) noexcept;
void ServerEvents(uint32_t* events) noexcept;
void ClientEvents(uint32_t* events) noexcept;

}  // namespace frame
