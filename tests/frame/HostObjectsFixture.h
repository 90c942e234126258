#pragma once
// An interface object of the frame against the substitute host's objects and
// reference tables, with the host services stored as the exports store them;
// no host interface reference may be left at the end.
#include <gtest/gtest.h>

#include "frame/HostServices.h"
#include "frame/InterfaceCommon.h"
#include "host/lib/SubstituteHost.h"

class HostObjectsFixture : public ::testing::Test {
 protected:
  void SetUp() override { frame::SetHostServices(host_.Services()); }
  void TearDown() override {
    object_.reset();
    frame::ReleaseHostServices();
    EXPECT_EQ(host_.HeldInterfaceRefs(), 0) << "a host interface reference was kept";
  }

  host::SubstituteHost host_;
  ComPtr<tInterfaceCommon> object_{TInterfacedObject::Make<tInterfaceCommon>(1)};
};
