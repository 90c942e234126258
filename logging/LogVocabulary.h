#pragma once
// Every kind of line the title service writes into its log, spelled once:
// the service writes them through TLogWriter and the shift report reads them
// back through ReadLogLine, so a kind cannot be written one way and read
// another. Every text is UTF-8; the words are in logging/LogTexts.h.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logging/LogLevel.h"

class TLogThread;

// The codes the title service reports its failures with (and writes in
// their "Error N: " lines).
inline constexpr int32_t kDocumentFailedCode = 101;  // processing a queued document, or sending its title
inline constexpr int32_t kReceiveFailedCode = 2433;  // taking in a delivered XML text

// The stylesheets the sender applies, by the names of their resources, which
// a failed stylesheet's line begins with: "Mode_N" for situation N's title,
// "ZAV_BK" for the back-office record.
inline constexpr std::string_view kSituationStylesheetHead = "Mode_";
inline constexpr std::string_view kRecordStylesheet = "ZAV_BK";
std::string SituationStylesheet(int32_t situation);

enum class LogLineKind {
  // Lines that begin with the time stamp, a blank and their text.
  Start,            // "Interface initialized ver V (B), log level L" (Essential)
  Received,         // "OnReceiveXml: " and the accepted order document (Documents)
  ReceiveFailed,    // "OnReceiveXml failed: " and the failure's message (Essential)
  TransformFailed,  // the stylesheet's name, ": " and the message (Essential)
  PreviousInRoot,   // the previous document goes inside the root (Debug)
  Failure,          // "Error N: " and the reported text, its first 255 UTF-16 units (Essential)
  ReportFailed,     // "Error report N ended with: " and what the error library raised (Essential)
  HostCallDropped,  // a host call whose failure could go nowhere else ("Releasing a host
                    // interface"), " failed: " and the failure's message (Essential)
  DestroyBegin,     // "> Destroy" (Essential)
  DestroyUnsent,    // "Destroy: N queued document(s) ... not sent" (Essential)
  DestroyEnd,       // "< Destroy" (Essential)
  LogDaysRefused,   // "The log days setting \"T\" is not a number from 1 to 999: ..." (Essential)
  // Lines without a stamp.
  Sent,      // the time stamp alone: a title command goes out (Commands)
  Printing,  // "<Printing is complete>" (Debug)
  Xml,       // the first line of an XML text: the processed document (Documents),
             // a situation title (Commands; Debug in test mode) or a back-office record (Commands)
};

// Writes the lines. Each line's level is checked once, by the log, before
// anything of the line is built. Without a log it writes nothing. Never
// throws.
class TLogWriter {
 public:
  // The time stamp at the start of a line.
  using Stamp = std::string (*)();

  explicit TLogWriter(TLogThread* log = nullptr);
  TLogWriter(TLogThread* log, Stamp stamp) : log_(log), stamp_(stamp) {}

  bool TestMode() const noexcept;

  // `version` the module's interface version, `build` its version as released.
  void Start(int32_t version, std::string_view build, int32_t logLevel) const noexcept;
  void Received(std::string_view payload) const noexcept;
  void ReceiveFailed(std::string_view message) const noexcept;
  // `stylesheet` as SituationStylesheet or kRecordStylesheet name it.
  void TransformFailed(std::string_view stylesheet, std::string_view message) const noexcept;
  void PreviousInRoot() const noexcept;
  void Failure(int32_t code, std::string_view text) const noexcept;
  void ReportFailed(int32_t code, std::string_view message) const noexcept;
  void HostCallDropped(std::string_view what, std::string_view message) const noexcept;
  void DestroyBegin() const noexcept;
  void DestroyUnsent(size_t documents) const noexcept;
  void DestroyEnd() const noexcept;
  // The days setting's text could not be read; the log keeps numbered files.
  void LogDaysRefused(std::string_view setting) const noexcept;
  // The document as the stylesheets read it (its previous one attached).
  void Document(std::string_view text) const noexcept;
  // A title command goes out: the time alone, then, when there is a title,
  // the title and the record (in test mode the title alone, at Debug) and
  // "<Printing is complete>".
  void Sent(std::string_view title, std::string_view record) const noexcept;

 private:
  template <class Append>
  void Stamped(TLogLevel level, Append&& append) const noexcept;

  TLogThread* log_;
  Stamp stamp_;
};

// One line of the log, as the module writes it.
struct TLogLine {
  LogLineKind kind = LogLineKind::Xml;
  std::string time;    // stamped lines: "yyyy-mm-dd hh:mm:ss.zzz"
  size_t message = 0;  // where the text after the stamp's blank begins
  size_t text = 0;     // where the kind's own text begins (after "OnReceiveXml: ", "Error N: ", ...)
  int32_t code = 0;    // Failure and ReportFailed: the error code
  // TransformFailed: the situation whose stylesheet failed; none for the
  // back-office record's.
  std::optional<int32_t> situation;
};

// "dd.mm.yyyy hh:mm:ss:zzz" at the start of `line` (any one separator
// between the time fields, as the system's settings give it), followed by
// the end of the line or a blank: true, with the time as
// "yyyy-mm-dd hh:mm:ss.zzz".
bool ReadLogStamp(std::string_view line, std::string& time);
// What the line (without its line break) is; nothing when the module writes
// no such line. An XML text's later lines are not recognised on their own.
std::optional<TLogLine> ReadLogLine(std::string_view line);
// Whether the line surely begins a message of the module: a stamped line, the
// declaration that begins a title or record, or "<Printing is complete>".
bool BeginsLogMessage(std::string_view line);

// The log level a start line's message names; none when it names none.
std::optional<int32_t> ReadStartLevel(std::string_view message);
// The UTF-16 length the module cuts a failure's text to.
inline constexpr size_t kFailureTextUnits = 255;
