#pragma once
// How the title service reports the failures it handles.
#include <cstdint>
#include <string>
#include <string_view>

class TLogWriter;

// The message (UTF-8) of the exception being handled; call inside a catch
// block.
std::string CaughtExceptionMessage();

// Reports the failure being handled (call inside a catch block): a line at
// level 0 with the code and the text, so the failure leaves a trace without
// the error library, then ReportError. What ReportError raises (no error
// library, the library asks to raise, or its own code fails) is logged at
// level 0 and ends here.
void ReportCaughtFailure(const TLogWriter& log, int32_t code, std::string_view text) noexcept;
