/*
 * Makes each call into the module and checks straight after it that the host's state is as it was,
 * throwing CheckFailed before the call's result reaches the caller. On 32-bit x86 the calls go by
 * raw code address through Measured, so that both the x87 control word and the stack drift can be
 * compared; elsewhere they go through LoadedModule's own methods and the control word alone is
 * compared. The HostControlWord is held by reference and counts across all calls, so it must
 * outlive the CheckedCalls that uses it.
 */
#include "host/cli/CheckedCalls.h"

#include <cstdio>
#include <iterator>

#include "platform/floating_point.h"
#include "platform/measured_call.h"
#include "platform/register_convention.h"

namespace tq3host {

namespace {

constexpr uint16_t kHostControlWord = 0x1332;

#if defined(__i386__)
// The interface method in `slot` of object's table.
const void* Method(const void* object, int slot) {
  // The object's first word points to its method table. Slots count from 0 in COM order:
  // QueryInterface, AddRef, Release, then from 3 the interface's own methods.
  return (*static_cast<const void* const* const*>(object))[slot];
}

// `registers` picks the calling convention and is true only for INITDLL. Every argument must fit
// one 32-bit word, and an object's own pointer has to be passed as the first argument.
template <class... Args>
uint32_t Measured(const void* code, bool registers, int32_t& drift, Args... args) {
  // The trailing 0 keeps the array from being empty for a call without arguments, such as DONEDLL;
  // sizeof...(Args) leaves it out of the count.
  const uint32_t words[] = {platform::RegisterWord(args)..., 0};
  return platform::orb_call_measured(code, words, sizeof...(Args), registers ? 1 : 0, &drift);
}
#endif

}  // namespace

HostControlWord::HostControlWord() : saved_(platform::X87ControlWord()) {
  platform::SetX87ControlWord(kHostControlWord);
  // The processor reports a reserved bit of its own: compare with what it
  // holds, not with what was written.
  host_ = platform::X87ControlWord();
}

// Runs during unwinding too, so the program gets its own word back even when a check throws.
HostControlWord::~HostControlWord() { platform::SetX87ControlWord(saved_); }

void HostControlWord::After(const std::string& call) {
  ++calls_;
  const uint16_t now = platform::X87ControlWord();
  if (now == host_) return;
  char words[64];
  std::snprintf(words, sizeof words, " from %04X to %04X", host_, now);
  // Put back before the throw, so that the host code handling the failure does not run under the
  // module's word.
  platform::SetX87ControlWord(host_);
  throw CheckFailed(call + " changed the host's x87 control word" + words);
}

bool CheckedCalls::StackMeasured() { return platform::kStackMeasured; }

void CheckedCalls::AfterStack(const std::string& call, int32_t drift) {
  ++stackCalls_;
  if (drift != 0)
    throw CheckFailed(call + " left the host's stack pointer " + std::to_string(drift) +
                      " bytes away from where it was: the call removes the wrong number of argument bytes");
}

#if defined(__i386__)

bool CheckedCalls::InitDll(int32_t kind, tDLLInfo& info, int32_t& error) {
  int32_t drift = 0;
  const uint32_t result = Measured(module_.Export("INITDLL"), true, drift, intptr_t{0}, intptr_t{0}, kind,
                                   intptr_t{0}, &info, &error);
  fpu_.After("INITDLL");
  AfterStack("INITDLL", drift);
  // Only the low byte carries the Boolean; the rest of the register may hold anything. A result of
  // 0x12345600 therefore means false.
  return (result & 0xFF) != 0;
}

uint32_t CheckedCalls::Events(const char* name) {
  // Filled with ones beforehand: an export that never writes its answer yields 0xFFFFFFFF, not a
  // plausible 0.
  uint32_t events = 0xFFFFFFFFu;
  int32_t drift = 0;
  Measured(module_.Export(name), false, drift, intptr_t{0}, &events);
  fpu_.After(name);
  AfterStack(name, drift);
  return events;
}

uint32_t CheckedCalls::ServerEvents() { return Events("TQ3InterfaceServerEvents"); }

uint32_t CheckedCalls::ClientEvents() { return Events("TQ3InterfaceClientEvents"); }

int32_t CheckedCalls::GetServerInterface(int32_t& version, IUnknown* services, int32_t number, void** intf) {
  int32_t drift = 0;
  const auto result = static_cast<int32_t>(
      Measured(module_.Export("GetTQ3ServerInterface"), false, drift, &version, services, number, intf));
  fpu_.After("GetTQ3ServerInterface");
  AfterStack("GetTQ3ServerInterface", drift);
  return result;
}

void CheckedCalls::OnReceiveXml(iTQ3ServerInterface* intf, const std::u16string& xml) {
  int32_t drift = 0;
  void* client = nullptr;
  const auto found = static_cast<int32_t>(
      Measured(Method(intf, 0), false, drift, static_cast<void*>(intf), &IID_iTQ3XMLClient, &client));
  fpu_.After("QueryInterface");
  AfterStack("QueryInterface", drift);
  if (found != kS_OK || client == nullptr) throw CheckFailed("the interface does not offer iTQ3XMLClient");
  // Slot 3 is the first method after IUnknown's three. The returned word is dropped; what counts
  // here is the state after the call.
  Measured(Method(client, 3), false, drift, client, xml.c_str());
  fpu_.After("OnReceiveXml");
  AfterStack("OnReceiveXml", drift);
  // Gives back the reference that QueryInterface handed out with `client`.
  Release(static_cast<IUnknown*>(client), "iTQ3XMLClient");
}

void CheckedCalls::Release(IUnknown* object, const char* what) {
  int32_t drift = 0;
  Measured(Method(object, 2), false, drift, static_cast<void*>(object));
  fpu_.After(std::string("Release of ") + what);
  AfterStack(std::string("Release of ") + what, drift);
}

void CheckedCalls::DoneDll() {
  int32_t drift = 0;
  Measured(module_.Export("DONEDLL"), false, drift);
  fpu_.After("DONEDLL");
  AfterStack("DONEDLL", drift);
}

#else

// From here on nothing calls AfterStack, so StackCalls() stays 0 in these builds.
bool CheckedCalls::InitDll(int32_t kind, tDLLInfo& info, int32_t& error) {
  const bool result = module_.InitDll(kind, info, error);
  fpu_.After("INITDLL");
  return result;
}

uint32_t CheckedCalls::ServerEvents() {
  const uint32_t events = module_.ServerEvents();
  fpu_.After("TQ3InterfaceServerEvents");
  return events;
}

uint32_t CheckedCalls::ClientEvents() {
  const uint32_t events = module_.ClientEvents();
  fpu_.After("TQ3InterfaceClientEvents");
  return events;
}

int32_t CheckedCalls::GetServerInterface(int32_t& version, IUnknown* services, int32_t number, void** intf) {
  const int32_t result = module_.GetServerInterface(version, services, number, intf);
  fpu_.After("GetTQ3ServerInterface");
  return result;
}

void CheckedCalls::OnReceiveXml(iTQ3ServerInterface* intf, const std::u16string& xml) {
  void* client = nullptr;
  const int32_t found = intf->QueryInterface(IID_iTQ3XMLClient, &client);
  fpu_.After("QueryInterface");
  if (found != kS_OK || client == nullptr) throw CheckFailed("the interface does not offer iTQ3XMLClient");
  static_cast<iTQ3XMLClient*>(client)->OnReceiveXml(xml.c_str());
  fpu_.After("OnReceiveXml");
  Release(static_cast<iTQ3XMLClient*>(client), "iTQ3XMLClient");
}

void CheckedCalls::Release(IUnknown* object, const char* what) {
  object->Release();
  fpu_.After(std::string("Release of ") + what);
}

void CheckedCalls::DoneDll() {
  module_.DoneDll();
  fpu_.After("DONEDLL");
}

#endif

}  // namespace tq3host
