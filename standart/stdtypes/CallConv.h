#pragma once
// Calling-convention markers of the host contract. On x86-64 there is one
// convention and the markers are empty. A 32-bit x86 build honours them:
// stdcall, and the host's register convention (first three arguments in EAX,
// EDX, ECX, the rest pushed first to last and removed by the callee). GCC's
// regparm(3) with stdcall passes the same registers but pushes the stack
// arguments last to first, so a declaration lists its stack arguments
// through ORB_STACK_ARGS2/3, which reverse them on 32-bit x86.
#if defined(__i386__)
#define ORB_STDCALL __attribute__((stdcall))
#define ORB_REGISTER __attribute__((regparm(3), stdcall))
#define ORB_STACK_ARGS2(a, b) b, a
#define ORB_STACK_ARGS3(a, b, c) c, b, a
#else
#define ORB_STDCALL
#define ORB_REGISTER
#define ORB_STACK_ARGS2(a, b) a, b
#define ORB_STACK_ARGS3(a, b, c) a, b, c
#endif
