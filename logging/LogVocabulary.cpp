#include "logging/LogVocabulary.h"

#include <charconv>

#include "logging/LogTexts.h"
#include "logging/LogThreadUnit.h"
#include "logging/LogTime.h"
#include "standart/stdtypes/XmlDeclaration.h"

namespace {

const TLogTexts& T = kLogTexts;
constexpr size_t kStampLength = 23;

// The bytes of `text` that hold its first `units` UTF-16 units. A character
// of four bytes takes two; when only one is left, the cut keeps what a cut
// between the two units gives: U+FFFD.
std::string FirstUnits(std::string_view text, size_t units) {
  size_t at = 0;
  while (at < text.size() && units > 0) {
    const auto c = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
      ++length;
    const size_t need = c >= 0xF0 ? 2 : 1;
    if (need > units) return std::string(text.substr(0, at)) + "\xEF\xBF\xBD";
    units -= need;
    at += length;
  }
  return std::string(text.substr(0, at));
}

bool Digits(std::string_view s, size_t at, size_t count) {
  if (s.size() < at + count) return false;
  for (size_t i = at; i < at + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

bool ReadLogStamp(std::string_view line, std::string& time) {
  if (line.size() < kStampLength || (line.size() > kStampLength && line[kStampLength] != ' ')) return false;
  const char sep = line[13];
  if (!Digits(line, 0, 2) || line[2] != '.' || !Digits(line, 3, 2) || line[5] != '.' || !Digits(line, 6, 4) ||
      line[10] != ' ' || !Digits(line, 11, 2) || !Digits(line, 14, 2) || !Digits(line, 17, 2) ||
      !Digits(line, 20, 3) || (sep >= '0' && sep <= '9') || sep == ' ' || line[16] != sep ||
      line[19] != sep) {
    return false;
  }
  time.clear();
  for (std::string_view part :
       {line.substr(6, 4), std::string_view("-"), line.substr(3, 2), std::string_view("-"), line.substr(0, 2),
        std::string_view(" "), line.substr(11, 2), std::string_view(":"), line.substr(14, 2),
        std::string_view(":"), line.substr(17, 2), std::string_view("."), line.substr(20, 3)})
    time += part;
  return true;
}

namespace {

// A decimal int32 at `at` of `message`, followed by `after`: the number and
// the place after them.
bool ReadNumber(std::string_view message, size_t at, std::string_view after, int32_t& number, size_t& rest) {
  if (at > message.size()) return false;
  const char* end = message.data() + message.size();
  int32_t value = 0;
  const auto [stop, error] = std::from_chars(message.data() + at, end, value);
  if (error != std::errc() || !std::string_view(stop, size_t(end - stop)).starts_with(after)) return false;
  number = value;
  rest = size_t(stop - message.data()) + after.size();
  return true;
}

bool TransformFailure(std::string_view message, std::optional<int32_t>& situation, size_t& rest) {
  if (message.starts_with(kRecordStylesheet) &&
      message.substr(kRecordStylesheet.size()).starts_with(T.transformAfter)) {
    rest = kRecordStylesheet.size() + T.transformAfter.size();
    situation.reset();
    return true;
  }
  int32_t number = 0;
  if (!message.starts_with(kSituationStylesheetHead) ||
      !ReadNumber(message, kSituationStylesheetHead.size(), T.transformAfter, number, rest))
    return false;
  situation = number;
  return true;
}

// "<What> failed: ": what the module was doing, a capital first and no
// colon in it.
bool HostCallFailure(std::string_view message, size_t& rest) {
  const size_t at = message.find(T.hostCallFailed);
  if (at == std::string_view::npos || at == 0 || message[0] < 'A' || message[0] > 'Z' ||
      message.substr(0, at).find(':') != std::string_view::npos)
    return false;
  rest = at + T.hostCallFailed.size();
  return true;
}

// The kind of a stamped line's message, and where its own text begins.
std::optional<LogLineKind> ReadMessage(std::string_view message, TLogLine& read, size_t& rest) {
  rest = 0;
  if (message.starts_with(T.received)) {
    rest = T.received.size();
    return LogLineKind::Received;
  }
  if (message.starts_with(T.reportFailed) &&
      ReadNumber(message, T.reportFailed.size(), T.reportFailedAfter, read.code, rest))
    return LogLineKind::ReportFailed;
  if (message.starts_with(T.failure) &&
      ReadNumber(message, T.failure.size(), T.failureAfter, read.code, rest))
    return LogLineKind::Failure;
  if (message.starts_with(T.receiveFailed)) {
    rest = T.receiveFailed.size();
    return LogLineKind::ReceiveFailed;
  }
  if (TransformFailure(message, read.situation, rest)) return LogLineKind::TransformFailed;
  if (HostCallFailure(message, rest)) return LogLineKind::HostCallDropped;
  if (message.starts_with(T.startHead)) return LogLineKind::Start;
  if (message == T.previousInRoot) return LogLineKind::PreviousInRoot;
  if (message == T.destroyBegin) return LogLineKind::DestroyBegin;
  if (message == T.destroyEnd) return LogLineKind::DestroyEnd;
  if (message.starts_with(T.logDaysRefused) && message.ends_with(T.logDaysRefusedAfter))
    return LogLineKind::LogDaysRefused;
  if (message.starts_with(T.destroyUnsent) &&
      (message.ends_with(T.unsentOne) || message.ends_with(T.unsentMany)))
    return LogLineKind::DestroyUnsent;
  return std::nullopt;
}

}  // namespace

std::string SituationStylesheet(int32_t situation) {
  return std::string(kSituationStylesheetHead) + std::to_string(situation);
}

TLogWriter::TLogWriter(TLogThread* log) : TLogWriter(log, LogTimeNow) {}

bool TLogWriter::TestMode() const noexcept { return log_ && log_->TestMode(); }

// Writes, when the level passes, the stamp, a blank and what `append` adds;
// nothing is built for a line that is not written.
template <class Append>
void TLogWriter::Stamped(TLogLevel level, Append&& append) const noexcept {
  if (!log_) return;
  log_->Log(level, [&] {
    std::string line = stamp_();
    line += ' ';
    append(line);
    return line;
  });
}

void TLogWriter::Start(int32_t version, std::string_view build, int32_t logLevel) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) {
    line.append(T.startHead).append(T.startVersion).append(std::to_string(version)).append(T.startBuild);
    line.append(build).append(T.startLevel).append(std::to_string(logLevel));
  });
}

void TLogWriter::Received(std::string_view payload) const noexcept {
  Stamped(TLogLevel::Documents, [&](std::string& line) {
    line.reserve(line.size() + T.received.size() + payload.size() + 2);
    line.append(T.received).append(payload);
  });
}

void TLogWriter::ReceiveFailed(std::string_view message) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) { line.append(T.receiveFailed).append(message); });
}

void TLogWriter::TransformFailed(std::string_view stylesheet, std::string_view message) const noexcept {
  Stamped(TLogLevel::Essential,
          [&](std::string& line) { line.append(stylesheet).append(T.transformAfter).append(message); });
}

void TLogWriter::PreviousInRoot() const noexcept {
  Stamped(TLogLevel::Debug, [&](std::string& line) { line.append(T.previousInRoot); });
}

void TLogWriter::Failure(int32_t code, std::string_view text) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) {
    line.append(T.failure).append(std::to_string(code)).append(T.failureAfter);
    line.append(FirstUnits(text, kFailureTextUnits));
  });
}

void TLogWriter::ReportFailed(int32_t code, std::string_view message) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) {
    line.append(T.reportFailed).append(std::to_string(code)).append(T.reportFailedAfter).append(message);
  });
}

void TLogWriter::HostCallDropped(std::string_view what, std::string_view message) const noexcept {
  Stamped(TLogLevel::Essential,
          [&](std::string& line) { line.append(what).append(T.hostCallFailed).append(message); });
}

void TLogWriter::DestroyBegin() const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) { line.append(T.destroyBegin); });
}

void TLogWriter::DestroyUnsent(size_t documents) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) {
    line.append(T.destroyUnsent).append(std::to_string(documents));
    line.append(documents == 1 ? T.unsentOne : T.unsentMany);
  });
}

void TLogWriter::DestroyEnd() const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) { line.append(T.destroyEnd); });
}

void TLogWriter::LogDaysRefused(std::string_view setting) const noexcept {
  Stamped(TLogLevel::Essential, [&](std::string& line) {
    line.append(T.logDaysRefused);
    // The text stays on its one line.
    for (char c : setting) line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    line.append(T.logDaysRefusedAfter);
  });
}

void TLogWriter::Document(std::string_view text) const noexcept {
  if (log_) log_->Log(TLogLevel::Documents, text);
}

void TLogWriter::Sent(std::string_view title, std::string_view record) const noexcept {
  if (!log_) return;
  log_->Log(TLogLevel::Commands, [this] { return stamp_(); });
  if (title.empty()) return;
  if (log_->TestMode()) {
    log_->Log(TLogLevel::Debug, title);
  } else {
    log_->Log(TLogLevel::Commands, title);
    log_->Log(TLogLevel::Commands, record);
  }
  log_->Log(TLogLevel::Debug, T.printing);
}

std::optional<TLogLine> ReadLogLine(std::string_view line) {
  TLogLine read;
  if (ReadLogStamp(line, read.time)) {
    if (line.size() == kStampLength) {
      read.kind = LogLineKind::Sent;
      read.message = read.text = line.size();
      return read;
    }
    read.message = kStampLength + 1;
    size_t rest = 0;
    const std::optional<LogLineKind> kind = ReadMessage(line.substr(read.message), read, rest);
    if (!kind) return std::nullopt;
    read.kind = *kind;
    read.text = read.message + rest;
    return read;
  }
  if (line == T.printing) {
    read.kind = LogLineKind::Printing;
    return read;
  }
  // A processed document keeps the byte-order mark it came with.
  if (line.starts_with('<') || line.starts_with("\xEF\xBB\xBF<")) {
    read.kind = LogLineKind::Xml;
    return read;
  }
  return std::nullopt;
}

bool BeginsLogMessage(std::string_view line) {
  std::string time;
  return ReadLogStamp(line, time) || line == xml::kUtf8Declaration || line == T.printing;
}

std::optional<int32_t> ReadStartLevel(std::string_view message) {
  if (!message.starts_with(T.startHead)) return std::nullopt;
  // The level ends the line, after the build (which may be left out).
  const std::string_view kLevel = T.startLevel.substr(1);
  const size_t at = message.rfind(kLevel);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = message.substr(at + kLevel.size());
  int32_t level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}
