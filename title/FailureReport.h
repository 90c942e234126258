#pragma once
// How the title service writes its time-stamped log lines and reports the
// failures it handles.
#include <cstdint>
#include <string>
#include <string_view>

class TLogThread;

// One line: the local time stamp, a blank, then msg (UTF-8). Nothing without
// a log or when the log would not write the line; the time stamp is then not
// built either.
void LogWithTime(TLogThread* log, int32_t level, std::string_view msg) noexcept;

// The message of the exception being handled; call inside a catch block.
std::u16string HandledExceptionMessage();

// Reports the failure being handled (call inside a catch block): a line at
// level 0 with the code and the first 255 characters of the text, so the
// failure leaves a trace without the error library, then ReportError. What
// ReportError raises (no error library, or the library asks to raise) is
// logged and ends here.
void ReportHandledFailure(TLogThread* log, int32_t code, const std::u16string& text) noexcept;
