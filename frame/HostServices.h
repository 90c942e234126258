#pragma once
// The host services interface: the one the host passed last to
// GetTQ3ServerInterface or GetTQ3ClientInterface, kept until DONEDLL. It is
// held under a lock and every use takes its own reference, so a thread still
// running after DONEDLL (or after the host passed a new interface) never
// calls a released one: it simply finds none.
#include "frame/HostSlots.h"

namespace frame {

// Replaces the stored interface (host may be null: none).
void SetHostServices(IUnknown* host);
void ReleaseHostServices();
// A reference of the caller's own for one use; empty when there is none.
HostPtr<IUnknown> CurrentHostServices();

}  // namespace frame
