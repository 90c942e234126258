#include "logging/LogThreadUnit.h"

#include "common.lib/QueuedWriteFile.h"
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

TLogThread::TLogThread(int32_t aLogLevel, ComPtr<ITransportStream> aWriter, bool aTestMode)
    : FLogLevel(aLogLevel), FTestMode(aTestMode), FWriter(std::move(aWriter)) {}

TLogThread::~TLogThread() = default;

namespace {

bool EndsWithLineEnd(std::string_view text) {
  const size_t n = text.size();
  return n >= 2 && (text[n - 1] == '\n' || (text[n - 2] == '\n' && text[n - 1] == '\r'));
}

}  // namespace

void TLogThread::Log(TLogLevel aLogLevel, std::string_view Msg) noexcept {
  if (!Passes(aLogLevel)) return;
  try {
    if (EndsWithLineEnd(Msg)) {
      FWriter->Write(Msg.data(), static_cast<int32_t>(Msg.size()));
      return;
    }
    std::string line;
    line.reserve(Msg.size() + 2);
    line += Msg;
    WriteLine(std::move(line));
  } catch (...) {
    // The line is lost; the caller never sees a write failure.
  }
}

void TLogThread::WriteLine(std::string line) noexcept {
  try {
    if (!EndsWithLineEnd(line)) line += "\r\n";
    FWriter->Write(line.data(), static_cast<int32_t>(line.size()));
  } catch (...) {
    // The line is lost; the caller never sees a write failure.
  }
}

void TLogThread::Log(TLogLevel aLogLevel, std::string_view Msg,
                     std::span<const std::string> Params) noexcept {
  if (!Passes(aLogLevel)) return;
  try {
    const std::optional<std::string> text = FormatStrict(Msg, Params);
    if (text) WriteLine(*text);
  } catch (...) {
    // The line is lost; the caller never sees a failure.
  }
}
