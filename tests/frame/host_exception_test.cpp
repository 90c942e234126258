// A host whose query method raises, in each way a host raises: the failure
// comes back to the interface method that queried, as its result 5 with the
// failure's message, the host's floating-point state intact and the query
// interface released.
#include "frame/HostSlots.h"
#include "frame/ModuleFixture.h"
#include "platform/codepage.h"
#include "support/host_failures.h"
#include "tests/platform/host_floating_point.h"

namespace {

class HostRaises : public ModuleFixture, public ::testing::WithParamInterface<platform::HostRaise> {};

INSTANTIATE_TEST_SUITE_P(Ways, HostRaises, test_support::HostRaiseValues(), test_support::HostRaiseName);

TEST_P(HostRaises, AFailingQueryReachesTheCaller) {
  host::ServerInterfaceRef ref = Server();
  host_.RaiseIn(host::SubstituteHost::Table::Query, hostslots::kXmlQuery, GetParam(), "host down");
  {
    const test_platform::HostFloatingPointState fpu;
    EXPECT_EQ(ref.OnReceiveXml(u"query:<Q/>"), 5);
    fpu.ExpectUnchanged("OnReceiveXml");
  }
  EXPECT_EQ(platform::Utf16ToUtf8(ref.LastErrorParams()[0]),
            test_support::HostFailureMessage(GetParam(), "host down"));
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
  // The module goes on: the next query reaches the host.
  EXPECT_EQ(ref.OnReceiveXml(u"query:<Q/>"), 0);
  EXPECT_EQ(host_.QueryCount(), 1u);
}

}  // namespace
