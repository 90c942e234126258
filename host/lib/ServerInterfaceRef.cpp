/*
 * Holds one counted reference to the module's interface and wraps calls on it, turning raw buffers
 * and host strings into standard strings. Copies add a reference, moves pass it on, and Release or
 * the destructor gives it back. The wrapped calls do not test for an empty reference, so the
 * caller must hold an interface first.
 */
#include "host/lib/ServerInterfaceRef.h"

#include <utility>
#include <vector>

#include "host/lib/SubstituteHost.h"

namespace host {

ServerInterfaceRef ServerInterfaceRef::Adopt(void* intf) {
  ServerInterfaceRef ref;
  ref.intf_ = static_cast<iTQ3ServerInterface*>(intf);
  return ref;
}

ServerInterfaceRef::ServerInterfaceRef(const ServerInterfaceRef& other) : intf_(other.intf_) {
  if (intf_) intf_->AddRef();
}

ServerInterfaceRef& ServerInterfaceRef::operator=(const ServerInterfaceRef& other) {
  // The copy takes its reference before the old one is released, which keeps self-assignment from
  // destroying the object.
  ServerInterfaceRef copy(other);
  std::swap(intf_, copy.intf_);
  return *this;
}

ServerInterfaceRef::ServerInterfaceRef(ServerInterfaceRef&& other) noexcept : intf_(other.intf_) {
  other.intf_ = nullptr;
}

ServerInterfaceRef& ServerInterfaceRef::operator=(ServerInterfaceRef&& other) noexcept {
  // The old reference moves into other and is released only when other is released or destroyed.
  std::swap(intf_, other.intf_);
  return *this;
}

ServerInterfaceRef::~ServerInterfaceRef() { Release(); }

void ServerInterfaceRef::Release() {
  // The member is cleared before the call, so a second Release does nothing.
  if (intf_ != nullptr) std::exchange(intf_, nullptr)->Release();
}

iTQ3ServerInterface* ServerInterfaceRef::Detach() { return std::exchange(intf_, nullptr); }

int32_t ServerInterfaceRef::OnReceiveXml(const std::u16string& xml) {
  void* client = nullptr;
  if (intf_->QueryInterface(IID_iTQ3XMLClient, &client) != kS_OK || client == nullptr) return kE_NOINTERFACE;
  auto* xmlClient = static_cast<iTQ3XMLClient*>(client);
  const int32_t result = xmlClient->OnReceiveXml(xml.c_str());
  // Gives back the reference that QueryInterface added.
  xmlClient->Release();
  return result;
}

std::optional<std::string> ServerInterfaceRef::GetInterfaceInfo(SubstituteHost& host, int32_t param) {
  char* info = nullptr;
  intf_->GetInterfaceInfo(param, &info);
  if (info == nullptr) return std::nullopt;
  // Copied out first, since freeing the string destroys its bytes.
  std::string text = host.HostStringBytes(info);
  host.FreeHostString(info);
  return text;
}

std::u16string ServerInterfaceRef::ErrorMessageFormat(int32_t err, int32_t maxLen) {
  // One unit more than the module is told, all of them a marker, shows an
  // overrun and a buffer left untouched.
  const size_t capacity = static_cast<size_t>(maxLen > 0 ? maxLen : 0);
  std::vector<char16_t> buffer(capacity + 1, u'#');
  intf_->GetErrorMessageFormat(err, buffer.data(), maxLen);
  // Tested first: with maxLen 0 the marker is unit 0, and a write there counts as an overrun.
  if (buffer[capacity] != u'#') return u"<overrun>";
  if (capacity == 0 || buffer[0] == u'#') return u"<untouched>";
  size_t length = 0;
  while (length < capacity && buffer[length] != u'\0') ++length;
  // With maxLen 4, three characters and a NUL pass; four characters without a NUL end here.
  if (length == capacity) return u"<unterminated>";
  return std::u16string(buffer.data(), length);
}

std::array<std::u16string, 5> ServerInterfaceRef::LastErrorParams() {
  tErrorParams params = {};
  intf_->GetLastErrorParams(&params);
  std::array<std::u16string, 5> texts;
  for (size_t i = 0; i < 5; ++i) texts[i] = params[i] ? params[i] : u"<nil>";
  return texts;
}

}  // namespace host
