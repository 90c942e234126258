/*
 * Starts a module, holds its client interface for deliveries and gives everything back in reverse
 * order.
 */
#include "bench/ModuleSession.h"

#include <stdexcept>

#include "host/lib/ModuleStart.h"

namespace bench {

ModuleSession::ModuleSession(const std::string& modulePath, IUnknown* services) : module_(modulePath) {
  const int32_t result = host::StartModule(module_, services, 1, intf_);
  if (result != 0) throw std::runtime_error("the module refused to start: " + std::to_string(result));
  void* client = nullptr;
  if (intf_->QueryInterface(IID_iTQ3XMLClient, &client) != kS_OK || client == nullptr) {
    // A constructor that throws gets no destructor call, so the shutdown is done here by hand.
    intf_.Release();
    module_.DoneDll();
    throw std::runtime_error("the interface offers no iTQ3XMLClient");
  }
  client_ = static_cast<iTQ3XMLClient*>(client);
}

ModuleSession::~ModuleSession() {
  // Both references go before DoneDll, since the code behind them lives in the module.
  client_->Release();
  intf_.Release();
  module_.DoneDll();
}

}  // namespace bench
