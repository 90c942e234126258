#include "logging/LogVocabulary.h"

#include <array>
#include <charconv>

#include "logging/LogThreadUnit.h"
#include "logging/LogTime.h"
#include "title/xml/Declaration.h"

namespace {

// The start line's head; what follows it names what the module started with.
constexpr std::string_view kStartHead = "Interface initialized";
constexpr std::string_view kStartVersion = " ver ";
constexpr std::string_view kStartBuild = " (";
constexpr std::string_view kStartLevel = "), log level ";
constexpr std::string_view kReceived = "OnReceiveXml: ";
constexpr std::string_view kReceiveFailed = "OnReceiveXml failed: ";
constexpr std::string_view kPreviousInRoot =
    "The document's layout does not take the previous document as its third line: it is attached right "
    "after the root's start tag";
constexpr std::string_view kFailure = "Error ";
constexpr std::string_view kReportFailed = "Error report ";
constexpr std::string_view kReportFailedAfter = " ended with: ";
constexpr std::string_view kHostCallFailed = " failed: ";
constexpr std::string_view kDestroyBegin = "> Destroy";
constexpr std::string_view kDestroyUnsent = "Destroy: ";
constexpr std::string_view kUnsentOne = " queued document was not sent";
constexpr std::string_view kUnsentMany = " queued documents were not sent";
constexpr std::string_view kDestroyEnd = "< Destroy";
// The sender ends the line itself.
constexpr std::string_view kPrintingLine = "<Printing is complete>\r\n";
constexpr std::string_view kPrinting = kPrintingLine.substr(0, kPrintingLine.size() - 2);
constexpr std::string_view kSituationStylesheet = "Mode_";
constexpr std::string_view kRecordStylesheet = "ZAV_BK";
constexpr size_t kStampLength = 23;

// Writes, when the level passes, the stamp, a blank and the parts.
template <size_t N>
void Stamped(TLogThread* log, int32_t level, const std::array<std::string_view, N>& parts) noexcept {
  if (!log) return;
  log->Log(level, [&] {
    std::string line = LogTimeNow();
    size_t size = line.size() + 1;
    for (std::string_view part : parts) size += part.size();
    line.reserve(size);
    line += ' ';
    for (std::string_view part : parts) line += part;
    return line;
  });
}

template <class... Parts>
void Stamped(TLogThread* log, int32_t level, Parts... parts) noexcept {
  Stamped(log, level, std::array<std::string_view, sizeof...(Parts)>{std::string_view(parts)...});
}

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

// "N" and `after` at `at` of `message` (at most 9 digits): the code and the
// place after them.
bool ReadCode(std::string_view message, size_t at, std::string_view after, int32_t& code, size_t& rest) {
  const size_t digits = at;
  int32_t value = 0;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9' && at - digits < 9)
    value = value * 10 + (message[at++] - '0');
  if (at == digits || message.substr(at, after.size()) != after) return false;
  code = value;
  rest = at + after.size();
  return true;
}

bool TransformFailure(std::string_view message, size_t& rest) {
  if (message.starts_with(kRecordStylesheet) && message.substr(kRecordStylesheet.size(), 2) == ": ") {
    rest = kRecordStylesheet.size() + 2;
    return true;
  }
  if (!message.starts_with(kSituationStylesheet)) return false;
  size_t at = kSituationStylesheet.size();
  if (at < message.size() && message[at] == '-') ++at;
  const size_t digits = at;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9') ++at;
  if (at == digits || message.substr(at, 2) != ": ") return false;
  rest = at + 2;
  return true;
}

// "<What> failed: ": what the module was doing, a capital first and no
// colon in it.
bool HostCallFailure(std::string_view message, size_t& rest) {
  const size_t at = message.find(kHostCallFailed);
  if (at == std::string_view::npos || at == 0 || message[0] < 'A' || message[0] > 'Z' ||
      message.substr(0, at).find(':') != std::string_view::npos)
    return false;
  rest = at + kHostCallFailed.size();
  return true;
}

// The kind of a stamped line's message, and where its own text begins.
std::optional<LogLineKind> ReadMessage(std::string_view message, int32_t& code, size_t& rest) {
  rest = 0;
  if (message.starts_with(kReceived)) {
    rest = kReceived.size();
    return LogLineKind::Received;
  }
  if (message.starts_with(kReportFailed) &&
      ReadCode(message, kReportFailed.size(), kReportFailedAfter, code, rest))
    return LogLineKind::ReportFailed;
  if (message.starts_with(kFailure) && ReadCode(message, kFailure.size(), ": ", code, rest))
    return LogLineKind::Failure;
  if (message.starts_with(kReceiveFailed)) {
    rest = kReceiveFailed.size();
    return LogLineKind::ReceiveFailed;
  }
  if (TransformFailure(message, rest)) return LogLineKind::TransformFailed;
  if (HostCallFailure(message, rest)) return LogLineKind::HostCallDropped;
  if (message.starts_with(kStartHead)) return LogLineKind::Start;
  if (message == kPreviousInRoot) return LogLineKind::PreviousInRoot;
  if (message == kDestroyBegin) return LogLineKind::DestroyBegin;
  if (message == kDestroyEnd) return LogLineKind::DestroyEnd;
  if (message.starts_with(kDestroyUnsent) &&
      (message.ends_with(kUnsentOne) || message.ends_with(kUnsentMany)))
    return LogLineKind::DestroyUnsent;
  return std::nullopt;
}

}  // namespace

bool TLogWriter::Writes(int32_t level) const noexcept { return log_ && log_->Passes(level); }

bool TLogWriter::TestMode() const noexcept { return log_ && log_->TestMode(); }

void TLogWriter::Start(int32_t version, std::string_view build, int32_t logLevel) const noexcept {
  if (!Writes(0)) return;
  try {
    Stamped(log_, 0, kStartHead, kStartVersion, std::to_string(version), kStartBuild, build, kStartLevel,
            std::to_string(logLevel));
  } catch (...) {
    // Only the numbers' texts can fail (memory); the line is lost.
  }
}

void TLogWriter::Received(std::string_view payload) const noexcept { Stamped(log_, 2, kReceived, payload); }

void TLogWriter::ReceiveFailed(std::string_view message) const noexcept {
  Stamped(log_, 0, kReceiveFailed, message);
}

void TLogWriter::TransformFailed(std::string_view resource, std::string_view message) const noexcept {
  Stamped(log_, 0, resource, ": ", message);
}

void TLogWriter::PreviousInRoot() const noexcept { Stamped(log_, 256, kPreviousInRoot); }

void TLogWriter::Failure(int32_t code, std::string_view text) const noexcept {
  if (!Writes(0)) return;
  try {
    Stamped(log_, 0, kFailure, std::to_string(code), ": ", FirstUnits(text, kFailureTextUnits));
  } catch (...) {
    // Only the line's parts can fail (memory); the line is lost.
  }
}

void TLogWriter::ReportFailed(int32_t code, std::string_view message) const noexcept {
  if (!Writes(0)) return;
  try {
    Stamped(log_, 0, kReportFailed, std::to_string(code), kReportFailedAfter, message);
  } catch (...) {
    // Only the code's text can fail (memory); the line is lost.
  }
}

void TLogWriter::HostCallDropped(std::string_view what, std::string_view message) const noexcept {
  Stamped(log_, 0, what, kHostCallFailed, message);
}

void TLogWriter::DestroyBegin() const noexcept { Stamped(log_, 0, kDestroyBegin); }

void TLogWriter::DestroyUnsent(size_t documents) const noexcept {
  if (!Writes(0)) return;
  try {
    Stamped(log_, 0, kDestroyUnsent, std::to_string(documents), documents == 1 ? kUnsentOne : kUnsentMany);
  } catch (...) {
    // Only the number's text can fail (memory); the line is lost.
  }
}

void TLogWriter::DestroyEnd() const noexcept { Stamped(log_, 0, kDestroyEnd); }

void TLogWriter::Document(std::string_view text) const noexcept {
  if (log_) log_->Log(2, text);
}

void TLogWriter::Sent(std::string_view title, std::string_view record) const noexcept {
  if (!log_) return;
  log_->Log(1, [] { return LogTimeNow(); });
  if (title.empty()) return;
  if (log_->TestMode()) {
    log_->Log(256, title);
  } else {
    log_->Log(1, title);
    log_->Log(1, record);
  }
  log_->Log(256, kPrintingLine);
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
    const std::optional<LogLineKind> kind = ReadMessage(line.substr(read.message), read.code, rest);
    if (!kind) return std::nullopt;
    read.kind = *kind;
    read.text = read.message + rest;
    return read;
  }
  if (line == kPrinting) {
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
  return ReadLogStamp(line, time) || line == xml::kUtf8Declaration || line == kPrinting;
}

std::optional<int32_t> ReadStartLevel(std::string_view message) {
  if (!message.starts_with(kStartHead)) return std::nullopt;
  // The level ends the line, after the build (which may be left out).
  constexpr std::string_view kLevel = kStartLevel.substr(1);
  const size_t at = message.rfind(kLevel);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = message.substr(at + kLevel.size());
  int32_t level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}
