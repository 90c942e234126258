#pragma once
// The module file loaded and started as the cash server starts it
// (host/lib/ModuleStart.h) with the given host services, with the one call a
// benchmark makes on it: a delivery through iTQ3XMLClient.
#include <string>

#include "frame/TQ3Interfaces.h"
#include "host/lib/LoadedModule.h"
#include "host/lib/ServerInterfaceRef.h"

namespace bench {

class ModuleSession {
 public:
  // Throws std::runtime_error when the module cannot be loaded or refuses
  // to start.
  ModuleSession(const std::string& modulePath, IUnknown* services);
  // Releases the interface (the sender finishes the document in hand and
  // the log writes what it holds), then DONEDLL.
  ~ModuleSession();
  ModuleSession(const ModuleSession&) = delete;
  ModuleSession& operator=(const ModuleSession&) = delete;

  void Deliver(const std::u16string& xml) { client_->OnReceiveXml(xml.c_str()); }

 private:
  host::LoadedModule module_;
  host::ServerInterfaceRef intf_;
  iTQ3XMLClient* client_ = nullptr;  // one counted reference
};

}  // namespace bench
