#pragma once
// Calling-convention marker of the host contract: stdcall on 32-bit x86, and
// nothing on x86-64, where there is one convention. The host's register
// convention has no marker: such calls go through the thunks of
// platform/register_convention.h.
#if defined(__i386__)
#define ORB_STDCALL __attribute__((stdcall))
#else
#define ORB_STDCALL
#endif
