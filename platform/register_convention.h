#pragma once
// The host's register convention: on 32-bit x86 the first three arguments
// travel in EAX, EDX and ECX, the rest are pushed first to last and removed by
// the callee, and the result comes back in EAX (AL for a boolean). GCC has no
// such convention (regparm(3) pushes the other way and cannot be combined
// with the stack realignment a host's 4-byte stack needs), so every call in
// that convention goes through a thunk, in both directions:
//
//  - CallRegister<R>(code, args...) calls `code` that way;
//  - ORB_REGISTER_THUNK(name, stackArgs, bytes) defines the function `name`
//    that is called that way and hands its 3 + stackArgs arguments, in the
//    same order, to the stdcall function declared extern "C" with
//    ORB_REGISTER_BODY(name), whose arguments take `bytes` bytes;
//  - ORB_REGISTER_CODE(name) is the address to hand out for it.
//
// On x86-64 there is one convention: the body is `name` itself and calls are
// direct. Every argument is a pointer or an integer of at most 32 bits.
#include <cstdint>
#include <type_traits>

namespace platform {

#if defined(__i386__)

extern "C" uint32_t orb_call_register(const void* code, const uint32_t* words, uint32_t count);

template <class T>
uint32_t RegisterWord(T value) {
  static_assert(sizeof(T) <= 4 && (std::is_pointer_v<T> || std::is_integral_v<T>));
  if constexpr (std::is_pointer_v<T>)
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
  else
    return static_cast<uint32_t>(value);
}

template <class R = void, class... Args>
R CallRegister(const void* code, Args... args) {
  static_assert(sizeof...(Args) >= 1);
  const uint32_t words[] = {RegisterWord(args)...};
  const uint32_t eax = orb_call_register(code, words, sizeof...(Args));
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<R>(static_cast<uintptr_t>(eax));
  else
    return static_cast<R>(eax);
}

#define ORB_REGISTER_BODY(name) __attribute__((stdcall)) name##_body

// The thunk keeps a frame so that the stack arguments are found from EBP
// whatever the body does; it pushes them for the stdcall body last to first,
// after them all three registers, and takes ESP back from the frame, so a
// body of fewer than three arguments is called the same way. Its unwind
// information lets an exception of the body pass through to the caller.
#define ORB_REGISTER_THUNK(name, stackArgs, bytes) \
  extern "C" void name();                          \
  asm(".text\n"                                    \
      ".globl _" #name                             \
      "\n"                                         \
      ".def _" #name                               \
      "; .scl 2; .type 32; .endef\n"               \
      "_" #name                                    \
      ":\n"                                        \
      "  .cfi_startproc\n"                         \
      "  pushl %ebp\n"                             \
      "  .cfi_def_cfa_offset 8\n"                  \
      "  .cfi_offset %ebp, -8\n"                   \
      "  movl %esp, %ebp\n"                        \
      "  .cfi_def_cfa_register %ebp\n"             \
      "  .set orb_offset, 8\n"                     \
      "  .rept " #stackArgs                        \
      "\n"                                         \
      "  pushl orb_offset(%ebp)\n"                 \
      "  .set orb_offset, orb_offset + 4\n"        \
      "  .endr\n"                                  \
      "  pushl %ecx\n"                             \
      "  pushl %edx\n"                             \
      "  pushl %eax\n"                             \
      "  call _" #name "_body@" #bytes             \
      "\n"                                         \
      "  leave\n"                                  \
      "  .cfi_def_cfa %esp, 4\n"                   \
      "  ret $(4 * " #stackArgs                    \
      ")\n"                                        \
      "  .cfi_endproc\n");

#define ORB_REGISTER_CODE(name) reinterpret_cast<const void*>(&name)

#else

template <class R = void, class... Args>
R CallRegister(const void* code, Args... args) {
  return reinterpret_cast<R (*)(Args...)>(const_cast<void*>(code))(args...);
}

#define ORB_REGISTER_BODY(name) name
#define ORB_REGISTER_THUNK(name, stackArgs, bytes)
#define ORB_REGISTER_CODE(name) reinterpret_cast<const void*>(&name)

#endif

}  // namespace platform
