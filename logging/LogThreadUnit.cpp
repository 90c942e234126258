#include "logging/LogThreadUnit.h"

#include "common.lib/QueuedWriteFile.h"
#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"
#include "standart/stdtypes/Format.h"

namespace {

constexpr int32_t kFileLimit = 10485760;
constexpr int32_t kArchiveFiles = 2;
constexpr int32_t kQueueSize = 1048576;

}  // namespace

TLogThread::TLogThread(int32_t aLogLevel, std::u16string aLogName, bool aTestMode)
    : FLogLevel(aLogLevel), FLogName(std::move(aLogName)), FTestMode(aTestMode) {
  if (FLogName.empty()) return;
  TQueuedWriteFileOptions options;
  if (FTestMode) options.Include(qwfoTestMode);
  try {
    FWriter =
        TInterfacedObject::Make<TQueuedWriteFile>(FLogName, kFileLimit, kArchiveFiles, kQueueSize, options);
  } catch (...) {
    // A writer that cannot be made (no thread to be had) leaves logging off;
    // the lines are lost, as they are for an unwritable location.
  }
}

TLogThread::~TLogThread() = default;

void TLogThread::Log(int32_t aLogLevel, const std::u16string& Msg) noexcept {
  if (aLogLevel > FLogLevel || !FWriter) return;
  try {
    std::string line = platform::Utf16ToUtf8(Msg);
    const size_t n = line.size();
    const bool endsWithLineEnd =
        n >= 2 && (line[n - 1] == '\n' || (line[n - 2] == '\n' && line[n - 1] == '\r'));
    if (!endsWithLineEnd) line += "\r\n";
    FWriter->Write(line.data(), static_cast<int32_t>(line.size()));
  } catch (...) {
    // The line is lost; the caller never sees a write failure.
  }
}

void TLogThread::Log(int32_t aLogLevel, const std::u16string& Msg, std::span<const std::u16string> Params) {
  const std::optional<std::u16string> text = FormatStrict(Msg, Params);
  if (!text) throw EAssertionFailed("The log message does not match its arguments");
  Log(aLogLevel, *text);
}
