#include "title/FailureReport.h"

#include <exception>
#include <string>

#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"
#include "standart/errors/errors.h"
#include "standart/stdtypes/Format.h"
#include "title/LogTime.h"

void LogWithTime(TLogThread* log, int32_t level, const std::u16string& msg) noexcept {
  if (!log) return;
  try {
    log->Log(level, LogTimeNow() + u" " + msg);
  } catch (...) {
    // Only building the line can fail (memory); the log itself never raises.
  }
}

std::u16string HandledExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return platform::Utf8ToUtf16(e.what());
  } catch (...) {
    return u"Unknown exception";
  }
}

void ReportHandledFailure(TLogThread* log, int32_t code, const std::u16string& text) noexcept {
  LogWithTime(log, 0, u"Error " + DecimalText(code) + u": " + text.substr(0, 255));
  try {
    ReportError(code, text);
  } catch (...) {
    LogWithTime(log, 0, u"Error report " + DecimalText(code) + u" ended with: " + HandledExceptionMessage());
  }
}
