// What the module tells the host about itself, through its exports.
#include <gtest/gtest.h>

#include "title_service_fixture.h"

namespace title_test {
namespace {

TEST_F(TitleService, DescribesItselfAsTheVideoTitleInterfaceVersion1) {
  tDLLInfo info{};
  int32_t errorCode = -1;
  ASSERT_TRUE(module_->InitDll(3, info, errorCode));
  EXPECT_EQ(std::string(info.Description.Text, info.Description.Length),
            "ORB Video Title cash server interface");
  EXPECT_EQ(info.DLLtype, 3);
  EXPECT_EQ(info.DLLVersion, 1);
  Start(/*testMode=*/false);
  EXPECT_EQ(intf_.GetInterfaceInfo(host_, -1), "1");
}

// The XML engine's process-wide hooks point into the module: once they are in
// place in an engine shared with the process, unloading must leave the module
// mapped; an engine of the module's own goes with it.
TEST_F(TitleService, StaysLoadedOnlyWhileAnEngineSharedWithTheProcessNeedsIt) {
  Start(/*testMode=*/true);
  Deliver(Delivery(OrderDocument(u"1", u"g1")));
  Stop();
  // Shared: the process holds the engine as a library of its own.
  bool shared = false;
  for (const char* engine : {"libxml2.so.2", "libxml2-2.dll", "libxml2.dll"})
    shared = shared || host::IsModuleLoaded(engine);
  const std::string path = module_->Path();
  module_->DoneDll();
  module_.reset();
  EXPECT_EQ(host::IsModuleLoaded(path), shared);
}

}  // namespace
}  // namespace title_test
