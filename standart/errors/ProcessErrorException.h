#pragma once
// The exception raised when the error library asks for a reported error to
// be raised. It owns a memory block of error parameters (by its handle) and
// a parameter object until it is destroyed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standart/stdtypes/InterfacedException.h"
#include "standart/stdtypes/Persistent.h"

// {E0ED0B79-A978-41AE-9EFA-4AEBCDFF58C8}
inline constexpr TGUID IID_IExceptionParam = {
    0xE0ED0B79, 0xA978, 0x41AE, {0x9E, 0xFA, 0x4A, 0xEB, 0xCD, 0xFF, 0x58, 0xC8}};

// Offered to other modules that receive the exception; this module never
// calls it.
class IExceptionParam : public IUnknown {
 public:
  virtual uintptr_t ORB_STDCALL GetParamMem() = 0;
  virtual void ORB_STDCALL SetParamMem(uintptr_t value) = 0;
  virtual int32_t ORB_STDCALL GetParamSize() = 0;
  virtual void ORB_STDCALL SetParamSize(int32_t value) = 0;

 protected:
  ~IExceptionParam() = default;
};

// {ADC5D395-8B97-4D0E-845A-B60AFBFBF141}
inline constexpr TGUID IID_IErrorStackSource = {
    0xADC5D395, 0x8B97, 0x4D0E, {0x84, 0x5A, 0xB6, 0x0A, 0xFB, 0xFB, 0xF1, 0x41}};

// A parameter object that knows the error stack of its error. It may come
// from another binary, so it answers in types that binary can give: a count
// and NUL-terminated UTF-16 frames.
class IErrorStackSource : public IUnknown {
 public:
  // The number of frames.
  virtual int32_t ORB_STDCALL GetErrorStackCount() = 0;
  // Frame `index` (0 the first), owned by the source and valid while it is
  // held; nullptr when there is no such frame.
  virtual const char16_t* ORB_STDCALL GetErrorStackFrame(int32_t index) = 0;

 protected:
  ~IErrorStackSource() = default;
};

// "ORBERR(<code>):<mes>", or mes without its first character when that is
// U+0001 (a text that is already complete).
std::u16string FormatErrorText(int32_t code, const std::u16string& mes);

class ProcessErrorException : public tInterfacedException, public IExceptionParam {
 public:
  __attribute__((always_inline)) ProcessErrorException(int32_t code, const std::u16string& mes,
                                                       std::unique_ptr<TPersistent> aParamObj = nullptr)
      : tInterfacedException(FormatErrorText(code, mes)), ErrorCode(code), fParamObj(std::move(aParamObj)) {}
  ProcessErrorException(ProcessErrorException&& other) noexcept;
  ProcessErrorException(const ProcessErrorException&) = delete;
  ProcessErrorException& operator=(const ProcessErrorException&) = delete;
  ProcessErrorException& operator=(ProcessErrorException&&) = delete;
  // Releases the parameter block, then the parameter object.
  ~ProcessErrorException() override;

  const char* ClassName() const noexcept override { return "ProcessErrorException"; }

  int32_t ORB_STDCALL QueryInterface(const TGUID& iid, void** out) override;
  uint32_t ORB_STDCALL AddRef() override { return tInterfacedException::AddRef(); }
  uint32_t ORB_STDCALL Release() override { return tInterfacedException::Release(); }
  int32_t ORB_STDCALL GetErrorCode() override { return ErrorCode; }

  uintptr_t ORB_STDCALL GetParamMem() override { return ParamMem; }
  void ORB_STDCALL SetParamMem(uintptr_t value) override { ParamMem = value; }
  int32_t ORB_STDCALL GetParamSize() override { return ParamSize; }
  void ORB_STDCALL SetParamSize(int32_t value) override { ParamSize = value; }

  TPersistent* GetParamObj() const { return fParamObj.get(); }
  // Releases the parameter block and frees the held object, then takes
  // aParamObj. Handed the object it already holds, it keeps that object.
  void SetParamObj(std::unique_ptr<TPersistent> aParamObj);
  // The error stack of a parameter object that offers IErrorStackSource.
  std::optional<std::vector<std::u16string>> ErrorStack() const;

 private:
  void ReleaseParamMem();

  int32_t ErrorCode;
  uintptr_t ParamMem = 0;  // a global memory handle, owned
  int32_t ParamSize = 0;
  std::unique_ptr<TPersistent> fParamObj;
};
