#include "standart/errors/ProcessErrorException.h"

#include <utility>

#include "platform/global_memory.h"
#include "standart/stdtypes/InterfacedObject.h"

std::u16string FormatErrorText(int32_t code, const std::u16string& mes) {
  // Code 7 with "Disk full" gives "ORBERR(7):Disk full"; with U+0001 in front, just "Disk full".
  // The empty test must precede front().
  if (!mes.empty() && mes.front() == u'\x0001') return mes.substr(1);
  const std::string number = std::to_string(code);
  return u"ORBERR(" + std::u16string(number.begin(), number.end()) + u"):" + mes;
}

ProcessErrorException::ProcessErrorException(ProcessErrorException&& other) noexcept
    : tInterfacedException(std::move(other)),
      ErrorCode(other.ErrorCode),
      ParamMem(std::exchange(other.ParamMem, 0)),
      ParamSize(other.ParamSize),
      fParamObj(std::move(other.fParamObj)) {}

ProcessErrorException::~ProcessErrorException() {
  ReleaseParamMem();
  fParamObj.reset();
}

int32_t ORB_STDCALL ProcessErrorException::QueryInterface(const TGUID& iid, void** out) {
  if (iid == IID_IExceptionParam) {
    *out = static_cast<IExceptionParam*>(this);
    return kS_OK;
  }
  return tInterfacedException::QueryInterface(iid, out);
}

void ProcessErrorException::ReleaseParamMem() { platform::GlobalFreeBlock(std::exchange(ParamMem, 0)); }

void ProcessErrorException::SetParamObj(std::unique_ptr<TPersistent> aParamObj) {
  ReleaseParamMem();
  if (aParamObj.get() == fParamObj.get()) {
    // The caller handed back the object held here: one owner stays.
    (void)aParamObj.release();
    return;
  }
  fParamObj = std::move(aParamObj);
}

std::optional<std::vector<std::u16string>> ProcessErrorException::ErrorStack() const {
  if (!fParamObj) return std::nullopt;
  void* raw = nullptr;
  try {
    if (!fParamObj->GetInterface(IID_IErrorStackSource, &raw) || raw == nullptr) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  const auto source = ComPtr<IErrorStackSource>::Adopt(static_cast<IErrorStackSource*>(raw));
  std::vector<std::u16string> stack;
  const int32_t count = source->GetErrorStackCount();
  for (int32_t i = 0; i < count; ++i) {
    const char16_t* frame = source->GetErrorStackFrame(i);
    stack.emplace_back(frame ? frame : u"");
  }
  return stack;
}
