#pragma once
// Calling-convention markers of the host contract. On x86-64 there is one
// convention and both markers are empty; a 32-bit x86 build honours stdcall
// (the register convention there needs the frame's thunks).
#if defined(__i386__)
#define ORB_STDCALL __attribute__((stdcall))
#else
#define ORB_STDCALL
#endif
