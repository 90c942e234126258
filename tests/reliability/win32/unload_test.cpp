// The cash server loads the module, uses it, lets it go with DONEDLL and
// frees it, again and again: each time the module really leaves the process,
// none of its threads outlives it and the memory it used comes back.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>

#include <string>

#include "host/lib/ModuleStart.h"
#include "platform/dynamic_library.h"
#include "reliability/service_fixture.h"

namespace reliability {
namespace {

constexpr int kRounds = 20;

int ThreadsOfThisProcess() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

// Wine reports no private usage; the page file usage is the private memory.
int64_t PrivateKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PagefileUsage / 1024);
}

class Unloading : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Modes, Unloading, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TestMode" : "SenderThread"; });

TEST_P(Unloading, EveryRoundLeavesNothingOfTheModule) {
  const std::string path = std::getenv("ORBVIDT_MODULE");
  // The system may start a worker of its own during the first round (Wine
  // does); the rounds after it are counted from there.
  int threadsAfterFirst = 0;
  int64_t memoryAfterFirst = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    host::SubstituteHost h;
    {
      host::LoadedModule module(path);
      host::ServerInterfaceRef intf;
      host::ConfigureService(h, {.testMode = GetParam()});
      ASSERT_EQ(host::StartModule(module, h.Services(), 1, intf), 0);
      ASSERT_EQ(intf.OnReceiveXml(Delivery(OrderDocument(u"1", u"g1"))), 0);
      ASSERT_TRUE(h.WaitForQueries(1, kNoHang));
      intf.Release();
      module.DoneDll();
    }
    ASSERT_FALSE(platform::IsLibraryLoaded(path)) << "the module stayed loaded";
    EXPECT_EQ(h.ServicesRefs(), 0);
    if (round == 0) {
      threadsAfterFirst = ThreadsOfThisProcess();
      memoryAfterFirst = PrivateKiB();
    }
    EXPECT_EQ(ThreadsOfThisProcess(), threadsAfterFirst) << "a thread of the module outlived it";
  }
  // A few pages of allocator bookkeeping may move; a leak per round would
  // show as 19 times its size.
  EXPECT_LT(PrivateKiB() - memoryAfterFirst, 1024) << "private memory grew over " << kRounds << " rounds";
}

}  // namespace
}  // namespace reliability
