#pragma once
// Filling the error record: its reset state and what is known of the
// exception being handled. On this platform that is the exception in flight
// in the enclosing catch block (std::current_exception).
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "standart/errors/tNewErrorInfo.h"

// ErrAddr for an abort ("EAbort"), and for an exception without a recorded
// throw site (one not made by the module's exception base).
inline constexpr uint32_t kErrAddrAbort = 1;
inline constexpr uint32_t kErrAddrUnknown = 2;

// Sets every field to its empty state except ErrorMessage and WriteTo.
void ResetErrorInfo(tNewErrorInfo& info);
// Resets the record and stores the code. For codes of 100 and more also the
// saved system error and, inside a catch block, the exception fields; a
// failure while reading the exception keeps what was filled. ExcEBP stays 0:
// no stack frames are searched on this platform.
void PrepareErrorInfo(tNewErrorInfo& info, int32_t code, uint32_t osError);
// ErrAddr and the exception texts for `exception`; an abort leaves the texts
// empty.
void FillExceptionInfo(tNewErrorInfo& info, const std::exception_ptr& exception);
// The message of `exception`, or "Unknown exception" when it cannot be read.
std::u16string GetExceptionText(const std::exception_ptr& exception);
// The same in UTF-8.
std::string GetExceptionMessage(const std::exception_ptr& exception);
// Where a module exception was made (Exception::ThrowSite); 0 for any other.
uintptr_t ExceptionThrowSite(const std::exception_ptr& exception);
// The class name of `exception`: IExceptionInfo's, the module's exception
// class name, or else the demangled C++ type name.
std::string ExceptionClassName(const std::exception_ptr& exception);
// Whether that class name is `name`, ignoring ASCII case; false when the
// exception cannot be asked.
bool IsClassNamed(const std::exception_ptr& exception, std::string_view name);
