#include "bench/ModuleSession.h"

#include <stdexcept>

#include "frame/TQ3Contract.h"

namespace bench {

namespace {

constexpr int32_t kModuleKind = 3;
constexpr int32_t kProtocolVersion = 22;
constexpr int32_t kInterfaceNumber = 1;

}  // namespace

ModuleSession::ModuleSession(const std::string& modulePath, IUnknown* services) : module_(modulePath) {
  tDLLInfo info{};
  int32_t error = 0;
  if (!module_.InitDll(kModuleKind, info, error)) throw std::runtime_error("INITDLL failed: " + std::to_string(error));
  int32_t version = kProtocolVersion;
  void* intf = nullptr;
  const int32_t result = module_.GetServerInterface(version, services, kInterfaceNumber, &intf);
  if (result != 0) throw std::runtime_error("GetTQ3ServerInterface failed: " + std::to_string(result));
  intf_ = host::ServerInterfaceRef::Adopt(intf);
  void* client = nullptr;
  if (intf_->QueryInterface(IID_iTQ3XMLClient, &client) != kS_OK || client == nullptr) {
    intf_.Release();
    module_.DoneDll();
    throw std::runtime_error("the interface offers no iTQ3XMLClient");
  }
  client_ = static_cast<iTQ3XMLClient*>(client);
}

ModuleSession::~ModuleSession() {
  client_->Release();
  intf_.Release();
  module_.DoneDll();
}

}  // namespace bench
