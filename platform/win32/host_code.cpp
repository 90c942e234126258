#include "platform/host_code.h"

#include <windows.h>

#include <cstdlib>

#include "platform/floating_point.h"

// RtlUnwind runs the handlers of every frame above `frame` on the thread's
// chain, takes them off it and returns; it keeps neither EBX, ESI nor EDI, so
// they are saved here, as the code that called it expects.
extern "C" void orb_unwind_to_frame(void* frame, EXCEPTION_RECORD* record);
asm(".text\n"
    ".globl _orb_unwind_to_frame\n"
    ".def _orb_unwind_to_frame; .scl 2; .type 32; .endef\n"
    "_orb_unwind_to_frame:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl $0\n"
    "  pushl 12(%ebp)\n"
    "  pushl $1f\n"
    "  pushl 8(%ebp)\n"
    "  call _RtlUnwind@16\n"
    "1:\n"
    "  leal -12(%ebp), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

namespace platform {

namespace {

constexpr DWORD kDelphiException = 0x0EEDFADE;
constexpr DWORD kFreePascalException = 0xE0465043;

// One guard on the thread's chain of exception frames. The chain points at
// its first member.
struct GuardFrame {
  EXCEPTION_REGISTRATION_RECORD link;
  void* resume[5];
  HostFault fault;
};

// The head of this thread's chain, at fs:[0]. (NtCurrentTeb's own reading
// of the segment trips GCC's array bounds check.)
EXCEPTION_REGISTRATION_RECORD* ChainHead() {
  EXCEPTION_REGISTRATION_RECORD* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}
void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// A Delphi raise names the address it raised at in its first argument.
uintptr_t FaultAddress(const EXCEPTION_RECORD& record) {
  if (record.ExceptionCode == kDelphiException && record.NumberParameters >= 1)
    return record.ExceptionInformation[0];
  return reinterpret_cast<uintptr_t>(record.ExceptionAddress);
}

extern "C" EXCEPTION_DISPOSITION __cdecl orb_guard_handler(EXCEPTION_RECORD* record, void* establisher,
                                                           CONTEXT*, void*) {
  constexpr DWORD kPassing = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND | EXCEPTION_NESTED_CALL;
  if ((record->ExceptionFlags & kPassing) != 0) return ExceptionContinueSearch;
  // Nothing can run on an exhausted stack; the host decides.
  if (record->ExceptionCode == EXCEPTION_STACK_OVERFLOW) return ExceptionContinueSearch;
  auto* frame = static_cast<GuardFrame*>(establisher);
  frame->fault = {record->ExceptionCode, FaultAddress(*record)};
  orb_unwind_to_frame(establisher, record);
  __builtin_longjmp(frame->resume, 1);
}

// Takes the guard off the chain when the body returns or a C++ exception
// passes through.
class Unlink {
 public:
  explicit Unlink(GuardFrame& frame) : frame_(frame) {}
  ~Unlink() { SetChainHead(frame_.link.Next); }
  Unlink(const Unlink&) = delete;
  Unlink& operator=(const Unlink&) = delete;

 private:
  GuardFrame& frame_;
};

}  // namespace

__attribute__((noinline)) bool RunHostCode(void (*body)(void*), void* context, HostFault& fault) {
  GuardFrame frame{};
  frame.link.Next = ChainHead();
  frame.link.Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(&orb_guard_handler);
  if (__builtin_setjmp(frame.resume) != 0) {
    // Back from the handler: the host's frames are unwound, this one is on top.
    SetChainHead(frame.link.Next);
    // The module's own state again, whatever the host left.
    MaskFloatingPointExceptions();
    fault = frame.fault;
    return false;
  }
  SetChainHead(&frame.link);
  const Unlink unlink(frame);
  body(context);
  return true;
}

std::span<const HostRaise> HostRaises() {
  static constexpr HostRaise kRaises[] = {
      {"DelphiException", kDelphiException},
      {"FreePascalException", kFreePascalException},
      {"AccessViolation", static_cast<uint32_t>(EXCEPTION_ACCESS_VIOLATION)},
  };
  return kRaises;
}

void RaiseAsHost(const HostRaise& how, const char*) {
  if (how.code == EXCEPTION_ACCESS_VIOLATION) {
    // A write the compiler cannot see is to address 0.
    volatile int* volatile target = nullptr;
    *target = 0;
  } else if (how.code == kDelphiException) {
    // Delphi's argument block: the raising address, the exception object and
    // the raiser's registers.
    static int exceptionObject;
    const ULONG_PTR arguments[7] = {reinterpret_cast<ULONG_PTR>(__builtin_return_address(0)),
                                    reinterpret_cast<ULONG_PTR>(&exceptionObject)};
    RaiseException(how.code, EXCEPTION_NONCONTINUABLE, 7, arguments);
  } else {
    RaiseException(how.code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  }
  std::abort();
}

void RaiseAsHost(std::exception_ptr failure) {
  // Nothing of this frame is destroyed once the raise leaves it.
  failure = nullptr;
  RaiseAsHost(HostRaises()[0], "");
}

}  // namespace platform
