/*
 * Writes the service's settings into the host and then starts the module in two steps, INITDLL
 * before the request for the server interface. A refusal at the first step ends the start, so the
 * second is not tried. The host should be configured before the start if the module is to find the
 * settings there.
 */
#include "host/lib/ModuleStart.h"

#include "frame/TQ3Contract.h"
#include "platform/codepage.h"

namespace host {

namespace {

constexpr int32_t kServerInterfaceModule = 3;
constexpr int32_t kProtocolVersion = 22;

}  // namespace

void ConfigureService(SubstituteHost& host, const ServiceSettings& settings) {
  host.SetIntSysParameter("#SYS#CheckDBVersion", settings.dbVersion);
  host.SetIntSysParameter("#SYS#TestMode", settings.testMode ? 1 : 0);
  host.SetStrSetting(0, platform::Utf16ToAnsi(platform::Utf8ToUtf16(settings.logFile)));
  host.SetIntSetting(1, settings.logLevel);
  // Skipped when empty, so a host configured a second time keeps the days it already had.
  if (!settings.logDays.empty()) host.SetStrSetting(2, settings.logDays);
}

int32_t StartModule(LoadedModule& module, IUnknown* services, int32_t number, ServerInterfaceRef& intf,
                    std::string* description) {
  tDLLInfo info{};
  int32_t error = kResultOk;
  if (!module.InitDll(kServerInterfaceModule, info, error))
    return error != kResultOk ? error : kUnknownServerError;
  if (description != nullptr)
    description->assign(info.Description.Text, info.Description.Text + info.Description.Length);
  int32_t version = kProtocolVersion;
  void* started = nullptr;
  const int32_t result = module.GetServerInterface(version, services, number, &started);
  if (result == kResultOk) intf = ServerInterfaceRef::Adopt(started);
  return result;
}

}  // namespace host
