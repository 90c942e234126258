#pragma once
// COM-style interfaces: an abstract class with only virtual methods and no
// virtual destructor has the table layout the host expects (QueryInterface,
// AddRef, Release as slots 0 to 2, then the methods in declaration order).
#include <cstdint>

#include "standart/stdtypes/CallConv.h"
#include "standart/stdtypes/Guid.h"

inline constexpr int32_t kS_OK = 0;
inline constexpr int32_t kE_NOINTERFACE = static_cast<int32_t>(0x80004002u);

inline constexpr TGUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
 public:
  virtual int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) = 0;
  virtual uint32_t ORB_STDCALL AddRef() = 0;
  virtual uint32_t ORB_STDCALL Release() = 0;

 protected:
  ~IUnknown() = default;
};
