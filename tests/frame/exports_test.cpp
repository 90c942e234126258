// The six exports and the registry, through the test module's exports.
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "ModuleFixture.h"
#include "frame/TQ3Contract.h"
#include "platform/dynamic_library.h"

namespace {

using ExportsTest = ModuleFixture;

// The text is taken by its stored length, because the caller fills the record with 0xAB first and
// the bytes after the text need not hold a terminator.
std::string Description(const tDLLInfo& info) {
  return std::string(info.Description.Text, info.Description.Length);
}

TEST_F(ExportsTest, InitDllFillsTheDescriptionForKinds0And3Only) {
  struct Case {
    int32_t kind;
    bool ok;
    int32_t errorCode;
  };
  for (const Case c : {Case{0, true, -1}, Case{3, true, -1}, Case{5, false, 114}, Case{1, false, 114}}) {
    tDLLInfo info;
    // The fill is not zero, so even a field that was merely cleared shows up in the byte
    // comparison below.
    std::memset(&info, 0xAB, sizeof info);
    tDLLInfo before = info;
    int32_t errorCode = -1;
    EXPECT_EQ(module_->InitDll(c.kind, info, errorCode), c.ok) << c.kind;
    // Success leaves the caller's -1 in place; a refused kind writes 114.
    EXPECT_EQ(errorCode, c.errorCode) << c.kind;
    if (c.ok) {
      EXPECT_EQ(info.DLLtype, 3);
      EXPECT_EQ(info.DLLVersion, 1);
      EXPECT_EQ(Description(info), "Frame test interface");
      // Every other field stays as the host passed it.
      before.DLLtype = info.DLLtype;
      before.DLLVersion = info.DLLVersion;
      before.Description = info.Description;
    }
    // For an accepted kind the three written fields were copied into before; for a refused one
    // nothing was, so the whole record must still be the 0xAB fill.
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << c.kind;
  }
}

TEST_F(ExportsTest, NullArgumentsGive13AndWriteNothing) {
  int32_t errorCode = -1;
  EXPECT_EQ(module_->RawInitDll(3, nullptr, &errorCode), 0);
  EXPECT_EQ(errorCode, 13);
  // With no place to report the error, the refusal has to come back through the result alone.
  EXPECT_EQ(module_->RawInitDll(5, nullptr, nullptr), 0);

  int32_t version = 22;
  // This marker is compared but not dereferenced. Being neither null nor a real object, it tells
  // an untouched pointer from a cleared one.
  void* intf = reinterpret_cast<void*>(0x1);
  // Both getters share one signature. Each call nulls a single argument, so each of the three
  // checks is exercised by itself.
  for (auto get : {module_->RawGetServerInterface(), module_->RawGetClientInterface()}) {
    EXPECT_EQ(get(nullptr, host_.Services(), 1, &intf), 13);
    EXPECT_EQ(get(&version, nullptr, 1, &intf), 13);
    EXPECT_EQ(get(&version, host_.Services(), 1, nullptr), 13);
  }
  EXPECT_EQ(intf, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(version, 22);
  module_->RawServerEvents()(0, nullptr);
}

TEST_F(ExportsTest, EventMasks) {
  // The mask is bits 27 and 28.
  EXPECT_EQ(module_->ServerEvents(), 0x18000000u);
  EXPECT_EQ(module_->ClientEvents(), 0u);
}

TEST_F(ExportsTest, VersionCheck) {
  struct Case {
    int32_t version;
    std::optional<int32_t> dbVersion;  // nullopt: the host lacks the parameter
    int32_t result;
    int32_t versionAfter;
  };
  // A version above 22 gives 3 and is lowered to 22, while 1 is accepted and stays 1. For the
  // database, 89 and 90 pass; 88, -5 and a missing parameter give 11.
  const Case cases[] = {
      {23, 89, 3, 22}, {100, 200, 3, 22},          {22, 89, 0, 22},  {1, 89, 0, 1}, {22, 88, 11, 22},
      {22, 90, 0, 22}, {22, std::nullopt, 11, 22}, {22, -5, 11, 22},
  };
  for (const Case& c : cases) {
    // Each case gets its own host, because the case without a parameter needs one on which it was
    // never set.
    host::SubstituteHost h;
    if (c.dbVersion) h.SetIntSysParameter("#SYS#CheckDBVersion", *c.dbVersion);
    int32_t version = c.version;
    void* intf = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(module_->GetServerInterface(version, h.Services(), 1, &intf), c.result) << c.version;
    EXPECT_EQ(version, c.versionAfter);
    if (c.result != 0) {
      EXPECT_EQ(intf, reinterpret_cast<void*>(0x1)) << "Intf must stay untouched";
    } else {
      host::ServerInterfaceRef::Adopt(intf);
    }
    // The module keeps a reference to the services it was given, so it must let go before h is
    // destroyed at the end of this pass.
    module_->DoneDll();
    EXPECT_EQ(h.ServicesRefs(), 0);
  }
}

TEST_F(ExportsTest, ClientInterfaceRunsTheCheckThenAnswers2WithoutAnObject) {
  struct Case {
    int32_t version;
    int32_t result;
  };
  host_.SetIntSysParameter("#SYS#CheckDBVersion", 0);  // no database minimum here
  for (const Case c : {Case{22, 2}, Case{23, 3}}) {
    int32_t version = c.version;
    void* intf = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(module_->GetClientInterface(version, host_.Services(), 1, &intf), c.result);
    // Version 22 passes the check and gets result 2 with the pointer cleared; version 23 fails it
    // with 3 and the marker stays.
    EXPECT_EQ(intf, c.result == 2 ? nullptr : reinterpret_cast<void*>(0x1));
  }
  // No object was made: the first server interface is initialised now.
  host_.SetIntSysParameter("#SYS#CheckDBVersion", 89);
  host_.ClearCalls();
  host::ServerInterfaceRef ref = Server(1);
  // The order matters: the database check comes before creation, and creation before
  // initialisation. An object left over from the client calls would have made the #TEST# reads
  // disappear.
  EXPECT_EQ(host_.Calls(), (std::vector<std::string>{"3 0 0 #SYS#CheckDBVersion", "3 0 0 #TEST#CreateThrows",
                                                     "3 0 0 #TEST#InitThrows", "3 0 0 #TEST#InitResult"}));
}

TEST_F(ExportsTest, OneObjectPerNumberAndFreedSlotsAreReused) {
  host::ServerInterfaceRef a = Server(1);
  host::ServerInterfaceRef again = Server(1);
  host::ServerInterfaceRef b = Server(2);
  EXPECT_EQ(a.get(), again.get());
  EXPECT_NE(a.get(), b.get());
  // The "slot" command answers with the object's index in the registry, counted from 0, whereas
  // parameter -7 answers with the interface number.
  EXPECT_EQ(Command(a, u"slot"), u"0");
  EXPECT_EQ(Command(b, u"slot"), u"1");
  EXPECT_EQ(a.GetInterfaceInfo(host_, -7), "1");
  EXPECT_EQ(b.GetInterfaceInfo(host_, -7), "2");

  // Both references point to the same object, so slot 0 is freed only when the second is gone; b
  // keeps slot 1 throughout.
  a.Release();
  again.Release();
  host_.ClearCalls();
  host::ServerInterfaceRef fresh = Server(1);
  EXPECT_EQ(Command(fresh, u"slot"), u"0");
  // Created and initialised again.
  EXPECT_EQ(host_.Calls().back(), "3 0 0 #TEST#InitResult");
}

TEST_F(ExportsTest, RegistryGrowsByFourSlots) {
  std::vector<host::ServerInterfaceRef> refs;
  // Numbers 10 to 15 take slots 0 to 5, more than one step of four can hold.
  for (int32_t n = 10; n < 16; ++n) refs.push_back(Server(n));
  EXPECT_EQ(Command(refs[5], u"slot"), u"5");
  // This opens a gap in the middle. Number 99 must fill slot 2 rather than go to slot 6, which
  // shows that slots do not depend on the interface number.
  refs[2].Release();
  host::ServerInterfaceRef next = Server(99);
  EXPECT_EQ(Command(next, u"slot"), u"2");
}

TEST_F(ExportsTest, HostThreadsTakingAndReleasingOneNumberShareOneLiveObject) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The count can drop to zero in one thread while another asks for the same number, so lookup,
    // creation and destruction overlap.
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        host::ServerInterfaceRef ref;
        // A failed ASSERT returns from this lambda, not from the test; the other threads run on
        // and are still joined.
        ASSERT_EQ(GetServer(1, ref), 0);
        // Objects being destroyed may still hold a slot; a live one answers.
        EXPECT_EQ(ref.GetInterfaceInfo(host_, -7), "1");
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // No thread holds a reference any more, so slot 0 must be free again; had the race lost it, this
  // object would land higher.
  host::ServerInterfaceRef last = Server(1);
  EXPECT_EQ(Command(last, u"slot"), u"0");
}

TEST_F(ExportsTest, FailedCreationLeavesNoObject) {
  struct Case {
    const char* parameter;
    int32_t value;
    int32_t result;
  };
  // A nonzero initialisation result is passed on unchanged, as with 42, while an exception becomes
  // 8 during initialisation and 5 during creation.
  for (const Case c :
       {Case{"#TEST#InitResult", 42, 42}, Case{"#TEST#InitThrows", 1, 8}, Case{"#TEST#CreateThrows", 1, 5}}) {
    host_.SetIntSysParameter(c.parameter, c.value);
    host::ServerInterfaceRef ref;
    EXPECT_EQ(GetServer(7, ref), c.result) << c.parameter;
    EXPECT_FALSE(ref) << c.parameter;
    // The failure is switched off again, or the next request for number 7 would fail as well.
    host_.SetIntSysParameter(c.parameter, 0);
    // The number's next object takes the first slot again.
    host::ServerInterfaceRef next = Server(7);
    EXPECT_EQ(Command(next, u"slot"), u"0") << c.parameter;
  }
}

TEST_F(ExportsTest, TheLastHostServicesPassedAreKeptUntilDoneDll) {
  host::SubstituteHost other;
  other.SetIntSysParameter("#SYS#CheckDBVersion", 89);
  host::ServerInterfaceRef ref = Server(1);
  EXPECT_EQ(host_.ServicesRefs(), 1);
  int32_t version = 22;
  void* intf = nullptr;
  // Number 1 already has an object, so this call returns that one and merely replaces the stored
  // services. They belong to the module, not to the object, which is why ref reads from the other
  // host afterwards.
  ASSERT_EQ(module_->GetServerInterface(version, other.Services(), 1, &intf), 0);
  host::ServerInterfaceRef same = host::ServerInterfaceRef::Adopt(intf);
  EXPECT_EQ(host_.ServicesRefs(), 0);
  EXPECT_EQ(other.ServicesRefs(), 1);
  other.SetStrSysParameter("#X", "from other");
  EXPECT_EQ(Command(ref, u"strsys:#X"), u"from other");
  module_->DoneDll();
  EXPECT_EQ(other.ServicesRefs(), 0);
  // Without host services the readers give their defaults.
  EXPECT_EQ(Command(ref, u"strsys:#X"), u"<default>");
}

// A private copy of the module file beside it, so pinning it leaves the shared
// one alone. Windows keeps a pinned file open until the process ends: its copy
// stays, and the next run replaces it.
class ModuleCopy {
 public:
  explicit ModuleCopy(const std::string& name) {
    path_ = std::filesystem::path(FRAME_TEST_MODULE).parent_path() / platform::LibraryFileName(name);
    // An earlier run may have left its copy behind, and copy_file without options fails if the
    // target exists.
    Remove();
    std::filesystem::copy_file(FRAME_TEST_MODULE, path_);
  }
  ~ModuleCopy() { Remove(); }
  std::string Path() const { return path_.string(); }

 private:
  void Remove() {
    // The error_code overload does not throw when the file is missing or still open, which matters
    // because the destructor calls this too.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

  std::filesystem::path path_;
};

TEST(DoneDllTest, KeepsTheModuleLoadedOnlyWhileObjectsLive) {
  for (const bool keepObject : {false, true}) {
    // The names differ so that a copy pinned in one pass cannot be mistaken for the one checked in
    // the other.
    const ModuleCopy copy(keepObject ? "frame_pinned" : "frame_released");
    host::SubstituteHost h;
    h.SetIntSysParameter("#SYS#CheckDBVersion", 89);
    // Declared outside the inner block so that the object can outlive the LoadedModule.
    host::ServerInterfaceRef ref;
    {
      host::LoadedModule module(copy.Path());
      int32_t version = 22;
      void* intf = nullptr;
      ASSERT_EQ(module.GetServerInterface(version, h.Services(), 3, &intf), 0);
      ref = host::ServerInterfaceRef::Adopt(intf);
      // Released before DoneDll, the object no longer counts as live and the module may be
      // unloaded.
      if (!keepObject) ref.Release();
      module.DoneDll();
      EXPECT_EQ(h.ServicesRefs(), 0);
    }
    EXPECT_EQ(host::IsModuleLoaded(copy.Path()), keepObject);
    if (keepObject) {
      // The object still works and goes away cleanly.
      EXPECT_EQ(ref->TimerPeriod(), 0u);
      ref.Release();
    }
  }
}

}  // namespace
