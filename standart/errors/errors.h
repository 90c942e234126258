#pragma once
// Error reporting: the one way in which the title service reports a failure.
#include <cstdint>
#include <string_view>

#include "standart/errors/ProcessErrorException.h"

// Reports a failure (Text in UTF-8; the library's record takes it in the
// 8-bit code page) to the error library. Call it inside a catch block: the
// exception in flight fills the exception fields. Raises ProcessErrorException
// when the library asks for it, the binding error (an Exception) when the
// library cannot be loaded or lacks a required entry, or an
// EExternalException when the library's own code fails inside the report.
// Safe on several threads at once.
void ReportError(int32_t Code, std::string_view Text);
