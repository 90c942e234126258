#include "title/FailureReport.h"

#include <exception>

#include "logging/LogVocabulary.h"
#include "standart/errors/ErrorInfo.h"
#include "standart/errors/errors.h"

std::string CaughtExceptionMessage() { return GetExceptionMessage(std::current_exception()); }

void ReportCaughtFailure(const TLogWriter& log, int32_t code, std::string_view text) noexcept {
  log.Failure(code, text);
  try {
    ReportError(code, text);
  } catch (...) {
    try {
      log.ReportFailed(code, CaughtExceptionMessage());
    } catch (...) {
      // Only reading the message can fail (memory); the line is lost.
    }
  }
}
