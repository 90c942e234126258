#include "standart/errors/errors.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/codepage.h"
#include "platform/last_error.h"
#include "standart/errors/ErrorInfo.h"
#include "standart/errors/ErrorLibrary.h"

namespace {

// Before a raise the library expects the byte at 258 of its error record
// copied to 256.
constexpr size_t kLibraryRecordCopyTarget = 256;
constexpr size_t kLibraryRecordCopySource = 258;

// The library's text for a raised error: its long message when it supports
// one and wrote it, else its error record's text. Either way the text passes
// through the 8-bit code page, as the library's texts do.
std::u16string RaisedMessage(const tNewErrorInfo& info, uint32_t caps, const uint8_t* libRecord) {
  const int32_t longLen = std::clamp(int32_t{info.LongLastErrorMessageLen}, 0, kLongLastErrorMessageSize);
  std::string ansi;
  if ((caps & errorlib::kCapLongMessage) != 0 && longLen > 0) {
    std::u16string units(static_cast<size_t>(longLen), u'\0');
    std::memcpy(units.data(), info.LongLastErrorMessage, units.size() * sizeof(char16_t));
    ansi = platform::Utf16ToAnsi(units);
  } else if (libRecord != nullptr) {
    TShortString text;
    std::memcpy(&text, libRecord, sizeof text);
    ansi = GetShortString(text);
  }
  return platform::AnsiToUtf16(ansi);
}

// Hands the record to the library and raises when the library asks for it.
void ProcessError(tNewErrorInfo& info) {
  errorlib::BindErrorLibrary();
  const bool need = errorlib::NeedProcessForCode(info.Code);
  const uint32_t caps = errorlib::ErrorLibraryCaps();
  const bool raise = errorlib::ProcessFormatErrorRec(info);
  // A library before the long message would also be given the full text
  // formatted from the format arguments when it outgrows the short field;
  // reports carry no arguments, so the text never does and only the trim
  // remains.
  if (need) {
    try {
      errorlib::ThrottledCutErrorFile();
    } catch (...) {
      // Trimming is best effort.
    }
  }
  if (!raise) return;
  uint8_t* libRecord = errorlib::GetErrorInfoPtr();
  const std::u16string message = RaisedMessage(info, caps, libRecord);
  if (libRecord != nullptr) libRecord[kLibraryRecordCopyTarget] = libRecord[kLibraryRecordCopySource];
  throw ProcessErrorException(info.Code, message);
}

}  // namespace

void ReportError(int32_t Code, std::string_view Text) {
  // Saved first: anything below may change it.
  const auto osError = static_cast<uint32_t>(platform::LastOsError());
  const auto info = std::make_unique<tNewErrorInfo>();
  PrepareErrorInfo(*info, Code, osError);
  SetShortString(info->ErrorMessage, platform::Utf16ToAnsi(platform::Utf8ToUtf16(Text)));
  info->LogLevel = Code < 100 ? 6 : 3;
  ProcessError(*info);
}
