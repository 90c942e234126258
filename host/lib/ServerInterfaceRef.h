#pragma once
// A counted reference to the interface the module handed out, with the calls
// a host makes on it. Releasing the last reference destroys the module's
// object.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/TQ3Interfaces.h"

namespace host {

class SubstituteHost;

class ServerInterfaceRef {
 public:
  ServerInterfaceRef() = default;
  // Takes over the reference that GetTQ3ServerInterface stored in intf.
  static ServerInterfaceRef Adopt(void* intf);
  ServerInterfaceRef(const ServerInterfaceRef& other);
  ServerInterfaceRef& operator=(const ServerInterfaceRef& other);
  ServerInterfaceRef(ServerInterfaceRef&& other) noexcept;
  ServerInterfaceRef& operator=(ServerInterfaceRef&& other) noexcept;
  ~ServerInterfaceRef();

  iTQ3ServerInterface* get() const { return intf_; }
  iTQ3ServerInterface* operator->() const { return intf_; }
  explicit operator bool() const { return intf_ != nullptr; }
  void Release();
  // Gives up the reference without releasing it: the caller releases it.
  iTQ3ServerInterface* Detach();

  // Through QueryInterface for iTQ3XMLClient; E_NOINTERFACE when the object
  // does not offer it.
  int32_t OnReceiveXml(const std::u16string& xml);
  // The text the module hands over through a host string (the host frees it
  // afterwards); nullopt when the module left the string nil.
  std::optional<std::string> GetInterfaceInfo(SubstituteHost& host, int32_t param);
  // GetErrorMessageFormat into a buffer of capacity maxLen, read to its NUL.
  std::u16string ErrorMessageFormat(int32_t err, int32_t maxLen);
  std::array<std::u16string, 5> LastErrorParams();

 private:
  iTQ3ServerInterface* intf_ = nullptr;
};

}  // namespace host
