#pragma once
// The frame's test module loaded by the substitute host, as the real host
// loads a module. Interface references taken in a test body are released
// before TearDown calls DONEDLL, so the shared module file is never pinned.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/lib/LoadedModule.h"
#include "host/lib/ServerInterfaceRef.h"
#include "host/lib/SubstituteHost.h"

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetIntSysParameter("#SYS#CheckDBVersion", 89);
    module_ = std::make_unique<host::LoadedModule>(FRAME_TEST_MODULE);
  }
  void TearDown() override {
    module_->DoneDll();
    module_.reset();
    EXPECT_EQ(host_.ServicesRefs(), 0) << "the module kept the host services";
    EXPECT_EQ(host_.LiveHostStrings(), 0u) << "a host string was not freed";
    EXPECT_EQ(host_.Faults(), std::vector<std::string>{});
  }

  int32_t GetServer(int32_t number, host::ServerInterfaceRef& out, int32_t version = 22) {
    void* intf = nullptr;
    const int32_t result = module_->GetServerInterface(version, host_.Services(), number, &intf);
    out = host::ServerInterfaceRef::Adopt(intf);
    return result;
  }
  host::ServerInterfaceRef Server(int32_t number = 1) {
    host::ServerInterfaceRef ref;
    EXPECT_EQ(GetServer(number, ref), 0);
    return ref;
  }
  // Runs a command of the test class and returns its answer.
  static std::u16string Command(host::ServerInterfaceRef& ref, const std::u16string& command) {
    EXPECT_EQ(ref.OnReceiveXml(command), 0) << "command failed";
    return ref.LastErrorParams()[1];
  }

  host::SubstituteHost host_;  // outlives the module: it releases the host when it unloads
  std::unique_ptr<host::LoadedModule> module_;
};
