// A host whose query method raises a C++ exception. It reaches the module's
// handler only where host and module share one C++ runtime: a Windows DLL
// linked statically has its own, and an exception thrown by the host program
// cannot unwind through the module's frames there.
#include <stdexcept>

#include "frame/ModuleFixture.h"

namespace {

using XmlQueryTest = ModuleFixture;

TEST_F(XmlQueryTest, AFailingHostReachesTheCaller) {
  host::ServerInterfaceRef ref = Server();
  host_.SetQueryHandler([](const std::string&) -> std::string { throw std::runtime_error("host down"); });
  EXPECT_EQ(ref.OnReceiveXml(u"query:<Q/>"), 5);
  EXPECT_EQ(ref.LastErrorParams()[0], u"host down");
  EXPECT_EQ(host_.QueryInterfaceRefs(), 0);
}

}  // namespace
