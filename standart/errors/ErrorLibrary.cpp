#include "standart/errors/ErrorLibrary.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "platform/critical_section.h"
#include "platform/dynamic_library.h"
#include "standart/errors/CutThrottle.h"
#include "standart/errors/ForeignCall.h"
#include "standart/stdtypes/CallConv.h"
#include "standart/stdtypes/Exception.h"

namespace errorlib {

namespace {

// A missing required entry fails the whole binding. A missing optional one leaves a null slot that
// the caller must test, and kNotLookedUp keeps the slot null without asking the library.
enum class Kind { kRequired, kOptional, kNotLookedUp };

struct Entry {
  std::string_view name;
  Kind kind;
};

// The library's entry table in slot order.
constexpr std::array<Entry, 39> kEntries = {{
    {"NeedProcessForCode", Kind::kRequired},
    {"SetPlaceInfo", Kind::kRequired},
    {"PrintExecutionStack", Kind::kRequired},
    {"PrintExecutionStackEx", Kind::kRequired},
    {"SetTranslateProc", Kind::kRequired},
    {"SetErrorCallback", Kind::kRequired},
    {"ProcessErrorRec", Kind::kRequired},
    {"ProcessFormatErrorRec", Kind::kRequired},
    {"TranslateErrorMessage", Kind::kRequired},
    {"CutErrorFileIfNeed", Kind::kRequired},
    {"OutStringToLog", Kind::kRequired},
    {"IgnoreError", Kind::kRequired},
    {"WriteToLogError", Kind::kRequired},
    {"ExceptError", Kind::kRequired},
    {"ClearErrorSpecials", Kind::kRequired},
    {"WriteToLog", Kind::kRequired},
    {"LastError", Kind::kRequired},
    {"LastErrorMessage", Kind::kRequired},
    {"EnterProtocolStack", Kind::kRequired},
    {"LeaveProtocolStack", Kind::kRequired},
    {"NoOSMode", Kind::kRequired},
    {"EnterNoOSMode", Kind::kRequired},
    {"LeaveNoOSMode", Kind::kRequired},
    {"GetNoOSMode", Kind::kRequired},
    {"GetNoOSComments", Kind::kRequired},
    {"SendSysErrorInfo", Kind::kRequired},
    {"SetCheckMemoryInfo", Kind::kRequired},
    {"ErrorsInStack", Kind::kRequired},
    {"ErrorInStackPos", Kind::kRequired},
    {"GetErrorInfoPtr", Kind::kRequired},
    {"GetErrorInfoSize", Kind::kRequired},
    {"InitErrorInfo", Kind::kRequired},
    {"SetLogFileInfo", Kind::kRequired},
    {"SetLogFileInterface", Kind::kNotLookedUp},
    {"AddIgnoreStackCorvexExceptionClassName", Kind::kOptional},
    {"DLLVersion", Kind::kOptional},
    {"DONEDLL", Kind::kOptional},
    {"LowGetStack", Kind::kOptional},
    {"DecodeStackToStreamIntf", Kind::kOptional},
}};

// Indexes into kEntries, kept in step by hand: inserting or moving a row there shifts them without
// a compile error. "GetErrorInfoPtr" is the 30th row, hence 29.
enum Slot : size_t {
  kNeedProcessForCode = 0,
  kProcessFormatErrorRec = 7,
  kCutErrorFileIfNeed = 9,
  kOutStringToLog = 10,
  kGetErrorInfoPtr = 29,
  kDLLVersion = 35,
};

// The library's signatures; its Booleans are bytes, read as "not 0".
using NeedProcessForCodeProc = uint8_t(ORB_STDCALL*)(int32_t code);
using ProcessFormatErrorRecProc = void(ORB_STDCALL*)(tNewErrorInfo* record, uint8_t* raise, void* libRecord,
                                                     const void* args, int32_t argsHigh);
using GetErrorInfoPtrProc = void*(ORB_STDCALL*)();
using OutStringToLogProc = void(ORB_STDCALL*)(uint8_t level, const char* text);
using CutErrorFileIfNeedProc = void(ORB_STDCALL*)();
using DLLVersionProc = int32_t(ORB_STDCALL*)();

using Table = std::array<void*, kEntries.size()>;

// Module-wide binding. Everything here is guarded by cs; the table is written
// only before it is published and never after, so a published table is read
// without the lock.
struct Binding {
  platform::Mutex cs;
  platform::DynamicLibrary library GUARDED_BY(cs);
  Table slots GUARDED_BY(cs){};
  bool published GUARDED_BY(cs) = false;
  std::string unusable GUARDED_BY(cs);  // the error of a missing required entry, once found
  CutThrottle throttle GUARDED_BY(cs);
};

}  // namespace

const std::string& LibraryName() {
  static const std::string name = platform::LibraryFileName("faults32");
  return name;
}

namespace {

Binding& TheBinding() {
  // Built on first use, which C++ makes thread-safe, so the lock inside exists before anyone takes
  // it.
  static Binding binding;
  return binding;
}

// Looks one entry up; a missing required entry raises.
void* GetErrorProc(const platform::DynamicLibrary& library, std::string_view name, bool required) {
  void* proc = library.Symbol(std::string(name));
  if (proc == nullptr && required) {
    throw Exception("The procedure entry point " + std::string(name) +
                    " could not be located in the dynamic library " + LibraryName() + ".");
  }
  return proc;
}

const Table& Bound() {
  Binding& b = TheBinding();
  platform::MutexLock lock(b.cs);
  if (b.published) return b.slots;
  if (!b.unusable.empty()) throw Exception(b.unusable);
  platform::DynamicLibrary loaded = platform::DynamicLibrary::Load(LibraryName());
  if (!loaded) {
    throw Exception("Library " + LibraryName() + " not loaded. Windows error " +
                    std::to_string(loaded.Error()) + ".");
  }
  loaded.KeepLoaded();
  b.library = std::move(loaded);
  try {
    for (size_t i = 0; i < kEntries.size(); ++i) {
      if (kEntries[i].kind == Kind::kNotLookedUp) continue;
      b.slots[i] = GetErrorProc(b.library, kEntries[i].name, kEntries[i].kind == Kind::kRequired);
    }
  } catch (const Exception& e) {
    b.unusable = e.Message();
    throw;
  }
  b.published = true;
  return b.slots;
}

// Casts without a null test, so use it only for slots whose entry is kRequired: Bound has thrown
// if one of those was missing.
template <class Proc>
Proc Required(const Table& table, Slot slot) {
  return reinterpret_cast<Proc>(table[slot]);
}

}  // namespace

void BindErrorLibrary() { Bound(); }

bool NeedProcessForCode(int32_t code) {
  const auto proc = Required<NeedProcessForCodeProc>(Bound(), kNeedProcessForCode);
  return CallForeign([proc, code] { return proc(code); }) != 0;
}

bool ProcessFormatErrorRec(tNewErrorInfo& record) {
  const auto proc = Required<ProcessFormatErrorRecProc>(Bound(), kProcessFormatErrorRec);
  uint8_t raise = 0;
  // An empty argument list: no arguments, highest index -1.
  CallForeign([proc, &record, &raise] { proc(&record, &raise, nullptr, nullptr, -1); });
  return raise != 0;
}

uint8_t* GetErrorInfoPtr() {
  const auto proc = Required<GetErrorInfoPtrProc>(Bound(), kGetErrorInfoPtr);
  return static_cast<uint8_t*>(CallForeign([proc] { return proc(); }));
}

void OutStringToLog(uint8_t level, const std::string& ansiText) {
  const auto proc = Required<OutStringToLogProc>(Bound(), kOutStringToLog);
  const char* text = ansiText.c_str();
  CallForeign([proc, level, text] { proc(level, text); });
}

int32_t ErrorLibraryVersion() {
  const auto proc = reinterpret_cast<DLLVersionProc>(Bound()[kDLLVersion]);
  return proc ? CallForeign([proc] { return proc(); }) : kDefaultVersion;
}

uint32_t ErrorLibraryCaps() {
  // Version 18 gives 0, 19 gives 2 and 20 gives 2 | 4 = 6. The default of 15 gives 0.
  const int32_t version = ErrorLibraryVersion();
  uint32_t caps = 0;
  if (version >= 19) caps |= kCapLongMessage;
  if (version >= 20) caps |= kCapVersion20;
  return caps;
}

void ThrottledCutErrorFile() {
  const Table& table = Bound();
  bool cut = false;
  {
    Binding& b = TheBinding();
    platform::MutexLock lock(b.cs);
    cut = b.throttle.ShouldCut(platform::TickCount());
  }
  if (!cut) return;
  const auto proc = Required<CutErrorFileIfNeedProc>(table, kCutErrorFileIfNeed);
  CallForeign([proc] { proc(); });
}

}  // namespace errorlib
