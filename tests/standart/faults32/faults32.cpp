// The test error library: every entry name of the error library's table, a
// record of what the module passes, and the controls of faults32_control.h.
// Built three times: complete, without "DLLVersion"
// (FAULTS32_WITHOUT_VERSION) and without the required entries
// "SetErrorCallback" and "ExceptError" (FAULTS32_WITHOUT_REQUIRED).
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "faults32_control.h"
#include "platform/host_code.h"

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// when the build hides symbols.
#define F32_EXPORT extern "C" __attribute__((visibility("default")))
// The error library's own entries use stdcall on 32-bit x86, as the module
// binds them; the controls below are ordinary C functions.
#if defined(__i386__)
#define F32_ENTRY F32_EXPORT __attribute__((stdcall))
#else
#define F32_ENTRY F32_EXPORT
#endif

namespace {

// The record's layout as the library knows it, independent of the module's
// declaration so that the tests check that declaration.
constexpr size_t kWiden = sizeof(void*) - 4;
// The numbers hold for 4-byte pointers. Fields after the record's one pointer-sized field move by
// kWiden, so with 8-byte pointers the record has 12841 bytes and the long text starts at 4648.
// Without widening the text ends at 4644 + 4096 * 2 = 12836, which leaves one last byte.
constexpr size_t kRecordSize = 12837 + kWiden;
constexpr size_t kLongLenOffset = 4640 + kWiden;
constexpr size_t kLongTextOffset = 4644 + kWiden;
constexpr int32_t kLongTextUnits = 4096;
constexpr size_t kErrorRecordSize = 512;

// The vectors gain one entry per call, while raiseGiven, libRecord, args and argsHigh describe the
// last call only.
struct Recorded {
  std::vector<std::vector<uint8_t>> records;
  int32_t raiseGiven = 0;
  // This pointer and args are kept for comparison and never followed here.
  const void* libRecord = nullptr;
  const void* args = nullptr;
  int32_t argsHigh = 0;
  std::vector<int32_t> needCodes;
  int32_t cuts = 0;
  std::vector<std::string> logTexts;
  std::vector<int32_t> logLevels;
};

struct State {
  std::mutex mutex;
  int32_t version = 20;
  bool need = true;
  bool raise = false;
  bool writeLong = false;
  std::vector<uint16_t> longUnits;
  int32_t longLength = 0;
  bool recordMissing = false;
  bool fail = false;
  uint8_t errorRecord[kErrorRecordSize] = {};
  Recorded recorded;
};

// Created by whichever entry or control is called first; the language makes sure that threads
// arriving together still create it once.
State& S() {
  static State state;
  return state;
}

void ResetLocked(State& s) {
  s.version = 20;
  s.need = true;
  s.raise = false;
  s.writeLong = false;
  s.longUnits.clear();
  s.longLength = 0;
  s.recordMissing = false;
  s.fail = false;
  std::memset(s.errorRecord, 0, sizeof s.errorRecord);
  s.recorded = Recorded();
}

// ---- the entries the module calls

// Raises as a failing library built in the host's language does: the way the
// substitute host raises first (a Delphi exception on Windows, a C++
// exception elsewhere).
[[noreturn]] void FailAsTheLibrary() {
  platform::RaiseAsHost(platform::HostRaises()[0], "error library failed");
}

void RecordProcessing(void* record, bool* raise, void* libRecord, const void* args, int32_t argsHigh,
                      bool& fail) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  fail = s.fail;
  auto* bytes = static_cast<uint8_t*>(record);
  s.recorded.records.emplace_back(bytes, bytes + kRecordSize);
  s.recorded.raiseGiven = raise != nullptr;
  s.recorded.libRecord = libRecord;
  s.recorded.args = args;
  s.recorded.argsHigh = argsHigh;
  if (s.writeLong) {
    const size_t n = std::min<size_t>(s.longUnits.size(), kLongTextUnits);
    std::memcpy(bytes + kLongLenOffset, &s.longLength, sizeof s.longLength);
    std::memcpy(bytes + kLongTextOffset, s.longUnits.data(), n * sizeof(uint16_t));
  }
  if (raise != nullptr) *raise = s.raise;
}

}  // namespace

F32_ENTRY bool NeedProcessForCode(int32_t code) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.recorded.needCodes.push_back(code);
  return s.need;
}

F32_ENTRY void ProcessFormatErrorRec(void* record, bool* raise, void* libRecord, const void* args,
                                     int32_t argsHigh) {
  bool fail = false;
  RecordProcessing(record, raise, libRecord, args, argsHigh, fail);
  // Outside the lock: a structured exception runs no destructor.
  if (fail) FailAsTheLibrary();
}

F32_ENTRY void* GetErrorInfoPtr() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.recordMissing ? nullptr : s.errorRecord;
}

F32_ENTRY void OutStringToLog(uint8_t level, const char* text) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.recorded.logLevels.push_back(level);
  // A null text is logged as an empty one, which keeps texts and levels at matching indexes.
  s.recorded.logTexts.emplace_back(text ? text : "");
}

F32_ENTRY void CutErrorFileIfNeed() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  ++s.recorded.cuts;
}

#ifndef FAULTS32_WITHOUT_VERSION
F32_ENTRY int32_t DLLVersion() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.version;
}
#endif

// ---- the entries that are bound and never called

#define F32_UNUSED_ENTRY(name) \
  F32_ENTRY void name() {}

// Only the names matter, for the lookup. The bodies take no parameters, so with stdcall on 32-bit
// x86 a call that passed arguments would leave the stack unbalanced.
F32_UNUSED_ENTRY(SetPlaceInfo)
F32_UNUSED_ENTRY(PrintExecutionStack)
F32_UNUSED_ENTRY(PrintExecutionStackEx)
F32_UNUSED_ENTRY(SetTranslateProc)
#ifndef FAULTS32_WITHOUT_REQUIRED
F32_UNUSED_ENTRY(SetErrorCallback)
F32_UNUSED_ENTRY(ExceptError)
#endif
F32_UNUSED_ENTRY(ProcessErrorRec)
F32_UNUSED_ENTRY(TranslateErrorMessage)
F32_UNUSED_ENTRY(IgnoreError)
F32_UNUSED_ENTRY(WriteToLogError)
F32_UNUSED_ENTRY(ClearErrorSpecials)
F32_UNUSED_ENTRY(WriteToLog)
F32_UNUSED_ENTRY(LastError)
F32_UNUSED_ENTRY(LastErrorMessage)
F32_UNUSED_ENTRY(EnterProtocolStack)
F32_UNUSED_ENTRY(LeaveProtocolStack)
F32_UNUSED_ENTRY(NoOSMode)
F32_UNUSED_ENTRY(EnterNoOSMode)
F32_UNUSED_ENTRY(LeaveNoOSMode)
F32_UNUSED_ENTRY(GetNoOSMode)
F32_UNUSED_ENTRY(GetNoOSComments)
F32_UNUSED_ENTRY(SendSysErrorInfo)
F32_UNUSED_ENTRY(SetCheckMemoryInfo)
F32_UNUSED_ENTRY(ErrorsInStack)
F32_UNUSED_ENTRY(ErrorInStackPos)
F32_UNUSED_ENTRY(GetErrorInfoSize)
F32_UNUSED_ENTRY(InitErrorInfo)
F32_UNUSED_ENTRY(SetLogFileInfo)
F32_UNUSED_ENTRY(SetLogFileInterface)
F32_UNUSED_ENTRY(AddIgnoreStackCorvexExceptionClassName)
F32_UNUSED_ENTRY(DONEDLL)
F32_UNUSED_ENTRY(LowGetStack)
F32_UNUSED_ENTRY(DecodeStackToStreamIntf)

// ---- controls

F32_EXPORT void faults32_reset(void) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  ResetLocked(s);
}

F32_EXPORT void faults32_set_version(int32_t version) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.version = version;
}

F32_EXPORT void faults32_set_need_process(int32_t need) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.need = need != 0;
}

F32_EXPORT void faults32_set_raise(int32_t raise) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.raise = raise != 0;
}

F32_EXPORT void faults32_set_fail(int32_t fail) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.fail = fail != 0;
}

F32_EXPORT void faults32_set_long_message(const uint16_t* units, int32_t count, int32_t length) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Count 0 differs from -1: it still makes the entry write the length, but no units.
  s.writeLong = count >= 0;
  s.longUnits.assign(units, units + std::max(count, 0));
  s.longLength = length;
}

F32_EXPORT void faults32_set_error_text(const char* text) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // One length byte is followed by the text without a terminator: "short" is stored as 5 and five
  // letters. Bytes of a longer earlier text may remain behind it, outside the stated length.
  const size_t n = std::min<size_t>(std::strlen(text), 255);
  s.errorRecord[0] = static_cast<uint8_t>(n);
  std::memcpy(s.errorRecord + 1, text, n);
}

// Needs no lock, since the array never moves. What the caller does through the pointer is not
// covered by the mutex, so no entry should be running meanwhile.
F32_EXPORT uint8_t* faults32_error_record(void) { return S().errorRecord; }

F32_EXPORT void faults32_set_error_record_missing(int32_t missing) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.recordMissing = missing != 0;
}

F32_EXPORT int32_t faults32_record_count(void) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int32_t>(s.recorded.records.size());
}

F32_EXPORT int32_t faults32_record_size(void) { return static_cast<int32_t>(kRecordSize); }

F32_EXPORT const uint8_t* faults32_record(int32_t index) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // A negative index is tested first, because the cast would turn it into a huge size.
  if (index < 0 || static_cast<size_t>(index) >= s.recorded.records.size()) return nullptr;
  return s.recorded.records[static_cast<size_t>(index)].data();
}

// All four addresses must be valid, as they are written without a check.
F32_EXPORT void faults32_last_arguments(int32_t* raiseGiven, const void** libRecord, const void** args,
                                        int32_t* argsHigh) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  *raiseGiven = s.recorded.raiseGiven;
  *libRecord = s.recorded.libRecord;
  *args = s.recorded.args;
  *argsHigh = s.recorded.argsHigh;
}

F32_EXPORT int32_t faults32_need_count(void) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int32_t>(s.recorded.needCodes.size());
}

F32_EXPORT int32_t faults32_need_code(int32_t index) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // 0 could also be a recorded code, so faults32_need_count has to tell whether the index exists.
  if (index < 0 || static_cast<size_t>(index) >= s.recorded.needCodes.size()) return 0;
  return s.recorded.needCodes[static_cast<size_t>(index)];
}

F32_EXPORT int32_t faults32_cut_count(void) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.recorded.cuts;
}

F32_EXPORT int32_t faults32_log_count(void) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int32_t>(s.recorded.logTexts.size());
}

F32_EXPORT const char* faults32_log_text(int32_t index) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (index < 0 || static_cast<size_t>(index) >= s.recorded.logTexts.size()) return nullptr;
  // Points into the stored string. A short text may sit inside the string object itself, which
  // moves when the vector grows, so read it before the next text is logged.
  return s.recorded.logTexts[static_cast<size_t>(index)].c_str();
}

F32_EXPORT int32_t faults32_log_level(int32_t index) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // -1 cannot be mistaken for a level, since recorded levels come from a uint8_t and lie in
  // 0..255.
  if (index < 0 || static_cast<size_t>(index) >= s.recorded.logLevels.size()) return -1;
  return s.recorded.logLevels[static_cast<size_t>(index)];
}
