// The cash server loads the module, uses it from several of its threads,
// lets it go with DONEDLL and frees it, again and again: each time the module
// really leaves the process, and nothing of it stays behind: no handle of any
// kind, no thread, no memory that grows with the rounds.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <winternl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/lib/ModuleStart.h"
#include "platform/dynamic_library.h"
#include "platform/program.h"
#include "platform/thread.h"
#include "reliability/service_fixture.h"

namespace reliability {
namespace {

constexpr int kRounds = 20;

// Wine reports no private usage; the page file usage is the private memory.
int64_t PrivateKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PagefileUsage / 1024);
}

// The process's handles by the kind of object they name ("Semaphore",
// "Event", "Thread", "File", ...). Wine answers no handle count of its own:
// every value a handle can have is asked for its kind, which only a handle
// that is open has.
using HandleKinds = std::map<std::wstring, int>;

HandleKinds HandlesOfThisProcess() {
  constexpr uintptr_t kHighestHandle = 0x10000;
  HandleKinds kinds;
  alignas(8) unsigned char buffer[1024];
  for (uintptr_t value = 4; value < kHighestHandle; value += 4) {
    ULONG length = 0;
    if (NtQueryObject(reinterpret_cast<HANDLE>(value), ObjectTypeInformation, buffer, sizeof buffer,
                      &length) != 0)
      continue;
    const auto& type = *reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer);
    ++kinds[std::wstring(type.TypeName.Buffer, type.TypeName.Length / sizeof(wchar_t))];
  }
  return kinds;
}

// The lowest free thread-local storage index: higher after a round when the
// round kept one.
DWORD LowestFreeTlsIndex() {
  const DWORD index = TlsAlloc();
  TlsFree(index);
  return index;
}

std::string Describe(const HandleKinds& kinds) {
  std::string text;
  for (const auto& [kind, count] : kinds)
    text += std::string(kind.begin(), kind.end()) + " " + std::to_string(count) + "; ";
  return text;
}

// The same kinds in the same numbers; the difference when not.
void ExpectSameHandles(const HandleKinds& before, const HandleKinds& after, const char* what) {
  EXPECT_EQ(after, before) << what << ": before " << Describe(before) << "after " << Describe(after);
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
  HandleKinds handlesAfterFirst;
  DWORD tlsAfterFirst = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      host::SubstituteHost h;
      {
        host::LoadedModule module(path);
        host::ServerInterfaceRef intf;
        host::ConfigureService(h, {.testMode = GetParam()});
        ASSERT_EQ(host::StartModule(module, h.Services(), 1, intf), 0);
        ASSERT_EQ(intf.OnReceiveXml(Delivery(OrderDocument(u"1", u"g1"))), 0);
        // Host threads that deliver and end while the module stays: in test
        // mode each one parses and transforms, so the engine keeps state for it
        // until it ends.
        for (int thread = 0; thread < 3; ++thread) {
          platform::Thread([&] {
            EXPECT_EQ(intf.OnReceiveXml(Delivery(OrderDocument(u"1", u"g1"))), 0);
          }).Join();
        }
        ASSERT_TRUE(h.WaitForQueries(4, kNoHang));
        intf.Release();
        module.DoneDll();
      }
      ASSERT_FALSE(platform::IsLibraryLoaded(path)) << "the module stayed loaded";
      EXPECT_EQ(h.ServicesRefs(), 0);
    }
    // The host of the round is gone too: what stays is what the module left.
    if (round == 0) {
      threadsAfterFirst = platform::ThreadsOfThisProcess();
      memoryAfterFirst = PrivateKiB();
      handlesAfterFirst = HandlesOfThisProcess();
      tlsAfterFirst = LowestFreeTlsIndex();
    }
    EXPECT_EQ(platform::ThreadsOfThisProcess(), threadsAfterFirst) << "a thread of the module outlived it";
  }
  ExpectSameHandles(handlesAfterFirst, HandlesOfThisProcess(), "after every round");
  EXPECT_EQ(LowestFreeTlsIndex(), tlsAfterFirst) << "a round kept a thread-local storage index";
  // A few pages of allocator bookkeeping may move; a leak per round would
  // show as 19 times its size.
  EXPECT_LT(PrivateKiB() - memoryAfterFirst, 1024) << "private memory grew over " << kRounds << " rounds";
}

// Loading alone runs the module's start-up and its C runtime's: after the
// first load (which may make lasting state of the system's own), a load and
// a free leave every handle and thread as they were.
TEST(Unloading, ALoadAndAFreeLeaveNothing) {
  const std::string path = std::getenv("ORBVIDT_MODULE");
  { host::LoadedModule first(path); }
  const HandleKinds handles = HandlesOfThisProcess();
  const int threads = platform::ThreadsOfThisProcess();
  for (int round = 0; round < 5; ++round) {
    host::LoadedModule module(path);
  }
  ASSERT_FALSE(platform::IsLibraryLoaded(path));
  ExpectSameHandles(handles, HandlesOfThisProcess(), "after five loads and frees");
  EXPECT_EQ(platform::ThreadsOfThisProcess(), threads);
}

}  // namespace
}  // namespace reliability
