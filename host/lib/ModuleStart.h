#pragma once
// Starting the module at the substitute host as the cash server starts it,
// for the tests, the benchmarks and tq3host: the host first holds the title
// service's system parameters and interface settings, then INITDLL and
// GetTQ3ServerInterface. What stops it again (the last reference released,
// then DONEDLL) stays with the caller, who chooses when.
#include <cstdint>
#include <string>

#include "host/lib/LoadedModule.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"

namespace host {

// What the cash server holds for the title service.
struct ServiceSettings {
  bool testMode = false;   // "#SYS#TestMode"
  int32_t logLevel = 0;    // interface setting 1
  std::string logFile{};   // interface setting 0, UTF-8 here; empty: no log
  std::string logDays{};   // interface setting 2, the days of daily log archives; empty: not set
  int32_t dbVersion = 89;  // "#SYS#CheckDBVersion"
};

// Gives `host` the settings. The log file travels as 8-bit text in the
// system's code page, as the cash server's settings do.
void ConfigureService(SubstituteHost& host, const ServiceSettings& settings);

// INITDLL for a server interface module, then GetTQ3ServerInterface with
// protocol version 22, `services` and interface number `number`. 0 with the
// interface adopted into `intf`; otherwise the result code that refused the
// start (INITDLL's error code, 7 when it gave none, or GetTQ3ServerInterface's
// result) and `intf` as it was. `description`, when given, receives INITDLL's
// description of the module.
int32_t StartModule(LoadedModule& module, IUnknown* services, int32_t number, ServerInterfaceRef& intf,
                    std::string* description = nullptr);

}  // namespace host
