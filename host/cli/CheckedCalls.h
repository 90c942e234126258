#pragma once
// The calls tq3host check makes into the module, each followed by what must
// hold for the host after it: the host's x87 control word as it was and, on
// 32-bit x86, the stack pointer where it was (a callee that removes the wrong
// number of argument bytes unbalances the cash server).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "frame/TQ3Contract.h"
#include "frame/TQ3Interfaces.h"
#include "host/lib/LoadedModule.h"

namespace tq3host {

// The first difference the check found, in plain words.
struct CheckFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A Delphi program's floating-point state for the whole check (x87 control
// word $1332: divide by zero, overflow and invalid operation unmasked); the
// program's own comes back at the end.
class HostControlWord {
 public:
  HostControlWord();
  ~HostControlWord();
  HostControlWord(const HostControlWord&) = delete;
  HostControlWord& operator=(const HostControlWord&) = delete;

  // Throws CheckFailed naming `call` when the word changed.
  void After(const std::string& call);
  int Calls() const { return calls_; }
  uint16_t Word() const { return host_; }

 private:
  uint16_t saved_;
  uint16_t host_ = 0;
  int calls_ = 0;
};

class CheckedCalls {
 public:
  CheckedCalls(host::LoadedModule& module, HostControlWord& fpu) : module_(module), fpu_(fpu) {}

  bool InitDll(int32_t kind, tDLLInfo& info, int32_t& error);
  uint32_t ServerEvents();
  uint32_t ClientEvents();
  int32_t GetServerInterface(int32_t& version, IUnknown* services, int32_t number, void** intf);
  // Through QueryInterface for iTQ3XMLClient, as the cash server delivers.
  void OnReceiveXml(iTQ3ServerInterface* intf, const std::u16string& xml);
  void Release(IUnknown* object, const char* what);
  void DoneDll();
  // Whether the stack pointer was compared after each call.
  static bool StackMeasured();
  int StackCalls() const { return stackCalls_; }

 private:
  // The stack's drift across the last measured call, checked.
  void AfterStack(const std::string& call, int32_t drift);
  // The events an export of that name answers.
  uint32_t Events(const char* name);

  host::LoadedModule& module_;
  HostControlWord& fpu_;
  int stackCalls_ = 0;
};

}  // namespace tq3host
