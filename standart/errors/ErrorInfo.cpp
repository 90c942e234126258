#include "standart/errors/ErrorInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/IExceptionInfo.h"

namespace {

constexpr int32_t kFirstDetailedCode = 100;

// Inside a catch (...) block: the demangled name of the caught type.
std::string CurrentTypeName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return {};
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the owner must release it with free.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type->name());
}

// The low 32 bits of the recorded throw site; 0 and 1 have their own meaning
// in the record and stand for "unknown" instead.
uint32_t ThrowSiteOf(const std::exception_ptr& exception) {
  const auto site = static_cast<uint32_t>(ExceptionThrowSite(exception));
  return site <= kErrAddrAbort ? kErrAddrUnknown : site;
}

}  // namespace

uintptr_t ExceptionThrowSite(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const Exception& e) {
    return e.ThrowSite();
  } catch (...) {
    return 0;
  }
}

void ResetErrorInfo(tNewErrorInfo& info) {
  info.Size = static_cast<int32_t>(sizeof(tNewErrorInfo));
  info.State = 0;
  info.reserved = 0;
  SetShortString(info.OldExceptionText, {});
  info.ExcEBP = 0;
  info.ErrAddr = 0;
  info.WinErr = 0;
  info.LogLevel = 0;
  // The long text buffers are not cleared. A length of 0 marks them empty, so readers must go by
  // the lengths.
  info.OldExceptionLongTextLen = 0;
  info.LongLastErrorMessageLen = 0;
  info.ToIgnoreOnce = false;
}

void PrepareErrorInfo(tNewErrorInfo& info, int32_t code, uint32_t osError) {
  ResetErrorInfo(info);
  info.Code = code;
  // Code 99 stops here with WinErr and the exception fields at their reset values; 100 goes on.
  if (code < kFirstDetailedCode) return;
  info.WinErr = osError;
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    FillExceptionInfo(info, current);
  } catch (...) {
    // The record keeps what was filled before the failure.
  }
}

void FillExceptionInfo(tNewErrorInfo& info, const std::exception_ptr& exception) {
  info.LongLastErrorMessageLen = 0;
  if (IsClassNamed(exception, "EAbort")) {
    info.ErrAddr = kErrAddrAbort;
    SetShortString(info.OldExceptionText, {});
    info.OldExceptionLongTextLen = 0;
    return;
  }
  // Stored before the text is converted, so the address survives if the conversion throws.
  info.ErrAddr = ThrowSiteOf(exception);
  const std::string text = platform::Utf16ToAnsi(GetExceptionText(exception));
  SetShortString(info.OldExceptionText, text);
  // 5000 bytes of text are cut to 4096. With no terminator, the stored length is the only end
  // mark.
  const size_t n = std::min<size_t>(text.size(), kOldExceptionLongTextSize);
  std::memcpy(info.OldExceptionLongText, text.data(), n);
  info.OldExceptionLongTextLen = static_cast<int32_t>(n);
}

std::u16string GetExceptionText(const std::exception_ptr& exception) {
  try {
    // Two levels are needed because a throw from inside a handler is not caught by its sibling
    // clauses. A null message also ends at the fallback text.
    try {
      std::rethrow_exception(exception);
    } catch (IExceptionInfo& info) {
      if (const char16_t* message = info.GetErrorMessage()) return message;
    } catch (const std::exception& e) {
      if (const char* message = e.what()) return platform::Utf8ToUtf16(message);
    }
  } catch (...) {
    // Neither a module exception nor a standard one, or one whose message
    // could not be read.
  }
  return u"Unknown exception";
}

std::string GetExceptionMessage(const std::exception_ptr& exception) {
  return platform::Utf16ToUtf8(GetExceptionText(exception));
}

std::string ExceptionClassName(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (IExceptionInfo& info) {
    return GetShortString(info.GetExceptionClassName());
  } catch (const Exception& e) {
    return e.ClassName();
  } catch (...) {
    // Must be called from within this handler, as it asks the runtime for the exception being
    // handled.
    return CurrentTypeName();
  }
}

bool IsClassNamed(const std::exception_ptr& exception, std::string_view name) {
  try {
    // A failed lookup counts as no match, so FillExceptionInfo then treats the exception as an
    // ordinary one.
    return platform::EqualIgnoringAsciiCase(ExceptionClassName(exception), name);
  } catch (...) {
    return false;
  }
}
