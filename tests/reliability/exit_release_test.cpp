// A host that holds the module and an interface in static objects, and exits
// without DONEDLL, releases the interface when the process exits: after the
// module's own static objects have been destroyed (the module registered them
// when it made its first object, later than the host's statics).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "service_fixture.h"

namespace reliability {
namespace {

// Made before the module is loaded, so they are destroyed after the module's
// statics: the interface first, then the module, then the host.
std::unique_ptr<host::SubstituteHost> gHost;
std::unique_ptr<host::LoadedModule> gModule;
host::ServerInterfaceRef gReleasedAtExit;

// The last Release then runs after exit destroyed the module's registry; it
// must find nothing to leave rather than a destroyed lock and freed slots
// (AddressSanitizer shows the difference, at exit).
TEST(ExitRelease, AnInterfaceReleasedAtProcessExitFindsTheModuleIntact) {
  const char* module = std::getenv("ORBVIDT_MODULE");
  ASSERT_NE(module, nullptr);
  gHost = std::make_unique<host::SubstituteHost>();
  host::ConfigureService(*gHost, {.testMode = true});
  gModule = std::make_unique<host::LoadedModule>(module);
  ASSERT_EQ(host::StartModule(*gModule, gHost->Services(), 1, gReleasedAtExit), 0);
  // The interface is at work when exit comes: its document went out (test
  // mode sends before the delivery returns), its log is open.
  gReleasedAtExit.OnReceiveXml(Delivery(OrderDocument(u"11")));
  EXPECT_EQ(gHost->QueryCount(), 1u);
}

}  // namespace
}  // namespace reliability
