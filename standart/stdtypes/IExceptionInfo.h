#pragma once
// How an exception describes itself to other modules: its code, its message
// and its class name.
#include <cstdint>

#include "standart/stdtypes/ShortString.h"
#include "standart/stdtypes/Unknown.h"

// {F025C56B-0463-4AD7-B631-449866C8E34B}
inline constexpr TGUID IID_IExceptionInfo = {
    0xF025C56B, 0x0463, 0x4AD7, {0xB6, 0x31, 0x44, 0x98, 0x66, 0xC8, 0xE3, 0x4B}};

class IExceptionInfo : public IUnknown {
 public:
  virtual int32_t ORB_STDCALL GetErrorCode() = 0;
  // NUL-terminated; owned by the exception and valid while it lives.
  virtual const char16_t* ORB_STDCALL GetErrorMessage() = 0;
  virtual TShortString ORB_STDCALL GetExceptionClassName() = 0;

 protected:
  ~IExceptionInfo() = default;
};
