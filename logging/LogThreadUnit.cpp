#include "logging/LogThreadUnit.h"

#include <charconv>

#include "standart/stdtypes/Format.h"

namespace {

constexpr int32_t kFileLimit = 10485760;
constexpr int32_t kArchiveFiles = 2;
constexpr int32_t kQueueSize = 1048576;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<int32_t> ReadLogDays(std::string_view setting) {
  while (!setting.empty() && IsBlank(setting.front())) setting.remove_prefix(1);
  while (!setting.empty() && IsBlank(setting.back())) setting.remove_suffix(1);
  if (setting.empty()) return 0;
  int32_t days = 0;
  const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), days);
  if (error != std::errc() || end != setting.data() + setting.size() || days < 1 || days > kMaxLogDays)
    return std::nullopt;
  return days;
}

TLogThread::TLogThread(int32_t aLogLevel, std::u16string aLogName, bool aTestMode, int32_t aLogDays,
                       TQueuedWriteFileEnv aEnv)
    : FLogLevel(aLogLevel),
      FLogName(std::move(aLogName)),
      FTestMode(aTestMode),
      FLogDays(aLogDays >= 1 && aLogDays <= kMaxLogDays ? aLogDays : 0) {
  if (FLogName.empty()) return;
  TQueuedWriteFileOptions options;
  if (FTestMode) options.Include(qwfoTestMode);
  // Daily archives: a negative limit rotates by day and by that size.
  const int32_t limit = FLogDays > 0 ? -kFileLimit : kFileLimit;
  const int32_t archives = FLogDays > 0 ? FLogDays : kArchiveFiles;
  if (FLogDays > 0) {
    options.Include(qwfoNewNaming);
    options.Include(qwfoZip);
  }
  try {
    FWriter = TInterfacedObject::Make<TQueuedWriteFile>(FLogName, limit, archives, kQueueSize, options,
                                                        std::move(aEnv));
  } catch (...) {
    // A writer that cannot be made (no thread to be had) leaves logging off;
    // the lines are lost, as they are for an unwritable location.
  }
}

TLogThread::TLogThread(int32_t aLogLevel, ComPtr<ITransportStream> aWriter, bool aTestMode)
    : FLogLevel(aLogLevel), FTestMode(aTestMode), FLogDays(0), FWriter(std::move(aWriter)) {}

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
