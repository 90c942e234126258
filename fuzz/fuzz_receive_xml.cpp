// The receiving filter through the interface of the loaded module, in test
// mode, so that every accepted delivery is transformed and sent before the
// call returns. The first byte chooses how the rest becomes UTF-16: even,
// each byte is one character (mutations keep the markup readable); odd,
// little-endian pairs of bytes, any code units at all (lone surrogates,
// NULs that end the text early).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/lib/LoadedModule.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"
#include "standart/faults32/faults32_control.h"

namespace {

// Loaded once for the whole run, as the host loads it.
host::LoadedModule& Module() {
  static host::LoadedModule module(ORBVIDT_MODULE_PATH);
  return module;
}

// A host with the title service's interface in test mode.
struct Service {
  Service() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orbvidt-fuzz-receive";
    std::filesystem::create_directories(folder);
    // Level 0 still logs each failure with the head of its text; more would
    // make every input a dozen file writes.
    host::ConfigureService(host,
                           {.testMode = true, .logLevel = 0, .logFile = (folder / "title.log").string()});
    if (host::StartModule(Module(), host.Services(), 1, server) != 0) std::abort();
  }
  ~Service() {
    server.Release();
    Module().DoneDll();
  }
  host::SubstituteHost host;
  host::ServerInterfaceRef server;
};

std::unique_ptr<Service>& TheService() {
  static std::unique_ptr<Service> service;
  return service;
}

void DropService() { TheService().reset(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The substitute host keeps every query and the test error library every
  // report: a fresh host and interface now and then keep the run's memory
  // flat, and exercise DONEDLL and a new start as well.
  static unsigned inputs = 0;
  if (inputs++ % 500 == 0) {
    TheService().reset();
    faults32_reset();
    TheService() = std::make_unique<Service>();
    // Registered once the module has made its first object, so at exit the
    // host lets go of it before the module's own statics are destroyed.
    static const int once = std::atexit(DropService);
    (void)once;
  }
  if (size == 0) return 0;
  std::u16string text;
  if ((data[0] & 1) == 0) {
    text.assign(data + 1, data + size);
  } else {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  }
  if (TheService()->server.OnReceiveXml(text) != 0) std::abort();
  return 0;
}
