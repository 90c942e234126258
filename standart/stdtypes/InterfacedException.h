#pragma once
// An exception that other modules can question through IExceptionInfo. It
// lives as long as the exception itself, so its reference counting does
// nothing.
#include <string>

#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/IExceptionInfo.h"

class tInterfacedException : public Exception, public IExceptionInfo {
 public:
  // Inlined into the code that raises it, so that the throw site recorded by
  // Exception is that code and not this constructor.
  __attribute__((always_inline)) explicit tInterfacedException(std::u16string message)
      : Exception(platform::Utf16ToUtf8(message)), message16_(std::move(message)) {}

  const char* ClassName() const noexcept override { return "tInterfacedException"; }

  int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) override;
  uint32_t ORB_STDCALL AddRef() override { return 1; }
  uint32_t ORB_STDCALL Release() override { return 1; }

  int32_t ORB_STDCALL GetErrorCode() override { return -1; }
  const char16_t* ORB_STDCALL GetErrorMessage() override { return message16_.c_str(); }
  TShortString ORB_STDCALL GetExceptionClassName() override;

 private:
  // The message as the interface hands it out (Exception keeps it in UTF-8).
  std::u16string message16_;
};
