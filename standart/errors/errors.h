#pragma once
// Error reporting: the one way in which the title service reports a failure.
#include <cstdint>
#include <string>

#include "standart/errors/ProcessErrorException.h"

// Reports a failure to the error library. Call it inside a catch block: the
// exception in flight fills the exception fields. Raises ProcessErrorException
// when the library asks for it, or the binding error (an Exception) when the
// library cannot be loaded or lacks a required entry. Safe on several threads
// at once.
void ReportError(int32_t Code, const std::u16string& Text);
