// The calls of tInterfaceCommon into the host: system parameters, interface
// settings and host strings.
#include <algorithm>
#include <cstring>

#include "frame/HostServices.h"
#include "frame/HostText.h"
#include "frame/InterfaceCommon.h"
#include "platform/codepage.h"

using namespace hostslots;

namespace {
// Only the first buffer size: ReadHostText repeats the call with the reported length when a value
// is longer, so this does not limit a parameter or setting.
constexpr int32_t kParameterCapacity = 256;
}  // namespace

int32_t tInterfaceCommon::GetIntSysParameter(int32_t CashID, const std::string& ParamName, int32_t DefValue) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return DefValue;
  int32_t value = 0;
  // The host's answer, not the value, decides on the default: a parameter that exists with value 0
  // gives 0 and not DefValue.
  const Bool has =
      Call<GetIntSysParameterFn>(host.get(), kGetIntSysParameter, 0, CashID, ParamName.c_str(), &value);
  return has ? value : DefValue;
}

std::string tInterfaceCommon::GetStrSysParameter(int32_t CashID, const std::string& ParamName,
                                                 const std::string& DefValue) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return DefValue;
  auto value = frame::ReadHostText(kParameterCapacity, [&](char* buffer, int32_t* size) {
    return Call<GetStrSysParameterFn>(host.get(), kGetStrSysParameter, 0, CashID, ParamName.c_str(), buffer,
                                      size) != 0;
  });
  return value ? *value : DefValue;
}

int32_t tInterfaceCommon::GetIntSetting(int32_t Index, int32_t DefValue) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return DefValue;
  int32_t value = 0;
  // Unlike the system parameters, which pass 0 here, a setting is asked for with the calling
  // interface, so the same Index can belong to different interfaces.
  const Bool has = Call<GetIntSettingFn>(host.get(), kGetIntSetting, CommonInterface(), Index, &value);
  return has ? value : DefValue;
}

std::string tInterfaceCommon::GetStrSetting(int32_t Index, const std::string& DefValue) {
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return DefValue;
  auto value = frame::ReadHostText(kParameterCapacity, [&](char* buffer, int32_t* size) {
    return Call<GetStrSettingFn>(host.get(), kGetStrSetting, CommonInterface(), Index, buffer, size) != 0;
  });
  return value ? *value : DefValue;
}

// Empty text returns before the host is called, so *str keeps what it held and is neither cleared
// nor freed. Other text reaches the host as UTF-8.
void tInterfaceCommon::SetHostString(char** str, const std::u16string& s) {
  if (s.empty()) return;
  SetHostStringFromBytes(str, platform::Utf16ToUtf8(s));
}

void tInterfaceCommon::SetHostStringFromBytes(char** str, const std::string& s) {
  if (str == nullptr || s.empty()) return;
  const HostPtr<IUnknown> host = frame::CurrentHostServices();
  if (!host) return;
  const auto count = static_cast<int32_t>(s.size());
  // The host owns the string's memory: it allocates for count bytes and updates *str, so the
  // pointer must be read again afterwards.
  CallRegisterSlot<void>(host.get(), kSetHostStringLength, str, count);
  if (*str == nullptr) return;
  // Never write past what the host says it allocated.
  const int32_t allocated =
      CallRegisterSlot<int32_t>(host.get(), kHostStringLength, static_cast<const char*>(*str));
  // With count 10 and a reported length of 4, four bytes are copied; a negative length copies
  // none.
  std::memcpy(*str, s.data(), static_cast<size_t>(std::clamp(allocated, 0, count)));
}

std::u16string tInterfaceCommon::GetHostString(const char* str) {
  return GetHostString(frame::CurrentHostServices().get(), str);
}

std::u16string tInterfaceCommon::GetHostString(IUnknown* host, const char* str) {
  if (str == nullptr || host == nullptr) return {};
  const int32_t length = CallRegisterSlot<int32_t>(host, kHostStringLength, str);
  if (length <= 0) return {};
  return platform::Utf8ToUtf16(std::string_view(str, static_cast<size_t>(length)));
}
