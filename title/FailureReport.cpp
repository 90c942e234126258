#include "title/FailureReport.h"

#include <exception>
#include <string>

#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"
#include "standart/errors/ErrorInfo.h"
#include "standart/errors/errors.h"
#include "standart/stdtypes/Format.h"
#include "title/LogTime.h"

namespace {

// The time stamp, a blank and what `text()` gives, built only when the line
// is written.
template <class Text>
void LogTimed(TLogThread* log, int32_t level, Text text) noexcept {
  if (!log || !log->Enabled(level)) return;
  try {
    log->Log(level, LogTimeNow() + u" " + text());
  } catch (...) {
    // Only building the line can fail (memory); the log itself never raises.
  }
}

}  // namespace

void LogWithTime(TLogThread* log, int32_t level, std::string_view msg) noexcept {
  LogTimed(log, level, [msg] { return platform::Utf8ToUtf16(msg); });
}

std::u16string HandledExceptionMessage() { return GetExceptionText(std::current_exception()); }

void ReportHandledFailure(TLogThread* log, int32_t code, const std::u16string& text) noexcept {
  LogTimed(log, 0, [&] { return u"Error " + DecimalText(code) + u": " + text.substr(0, 255); });
  try {
    ReportError(code, text);
  } catch (...) {
    LogTimed(log, 0, [&] {
      return u"Error report " + DecimalText(code) + u" ended with: " + HandledExceptionMessage();
    });
  }
}
