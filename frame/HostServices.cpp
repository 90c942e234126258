#include "frame/HostServices.h"

#include <utility>

#include "platform/critical_section.h"

namespace frame {

namespace {

struct HostServicesState {
  platform::Mutex cs;
  HostPtr<IUnknown> host GUARDED_BY(cs);
};

// Released when the module unloads, as DONEDLL would.
HostServicesState& State() {
  static HostServicesState state;
  return state;
}

}  // namespace

void SetHostServices(IUnknown* host) {
  HostPtr<IUnknown> fresh(host);
  {
    platform::MutexLock lock(State().cs);
    std::swap(State().host, fresh);
  }
  // The earlier interface is released outside the lock: that calls the host.
}

void ReleaseHostServices() { SetHostServices(nullptr); }

HostPtr<IUnknown> CurrentHostServices() {
  platform::MutexLock lock(State().cs);
  return State().host;
}

}  // namespace frame
