#pragma once
// Every kind of line the title service writes into its log, spelled once:
// the service writes them through TLogWriter and the shift report reads them
// back through ReadLogLine, so a kind cannot be written one way and read
// another. Every text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TLogThread;

enum class LogLineKind {
  // Lines that begin with the time stamp, a blank and their text.
  Start,            // "Interface initialized ver V (B), log level L" (level 0)
  Received,         // "OnReceiveXml: " and the accepted order document (2)
  ReceiveFailed,    // "OnReceiveXml failed: " and the failure's message (0)
  TransformFailed,  // the stylesheet's name ("Mode_N", "ZAV_BK"), ": " and the message (0)
  PreviousInRoot,   // the previous document goes inside the root (256)
  Failure,          // "Error N: " and the reported text, its first 255 UTF-16 units (0)
  ReportFailed,     // "Error report N ended with: " and what the error library raised (0)
  HostCallDropped,  // a host call whose failure could go nowhere else ("Releasing a host
                    // interface"), " failed: " and the failure's message (0)
  DestroyBegin,     // "> Destroy" (0)
  DestroyUnsent,    // "Destroy: N queued document(s) ... not sent" (0)
  DestroyEnd,       // "< Destroy" (0)
  // Lines without a stamp.
  Sent,      // the time stamp alone: a title command goes out (1)
  Printing,  // "<Printing is complete>" (256)
  Xml,       // the first line of an XML text: the processed document (2),
             // a situation title (1; 256 in test mode) or a back-office record (1)
};

// Writes the lines; every method checks the level first and builds nothing
// for a line that is not written. Without a log it writes nothing. Never
// throws.
class TLogWriter {
 public:
  explicit TLogWriter(TLogThread* log = nullptr) : log_(log) {}

  bool Writes(int32_t level) const noexcept;
  bool TestMode() const noexcept;

  // `version` the module's interface version, `build` its version as released.
  void Start(int32_t version, std::string_view build, int32_t logLevel) const noexcept;
  void Received(std::string_view payload) const noexcept;
  void ReceiveFailed(std::string_view message) const noexcept;
  void TransformFailed(std::string_view resource, std::string_view message) const noexcept;
  void PreviousInRoot() const noexcept;
  void Failure(int32_t code, std::string_view text) const noexcept;
  void ReportFailed(int32_t code, std::string_view message) const noexcept;
  void HostCallDropped(std::string_view what, std::string_view message) const noexcept;
  void DestroyBegin() const noexcept;
  void DestroyUnsent(size_t documents) const noexcept;
  void DestroyEnd() const noexcept;
  // The document as the stylesheets read it (its previous one attached).
  void Document(std::string_view text) const noexcept;
  // A title command goes out: the time alone, then, when there is a title,
  // the title and the record (in test mode the title alone, at 256) and
  // "<Printing is complete>".
  void Sent(std::string_view title, std::string_view record) const noexcept;

 private:
  TLogThread* log_;
};

// One line of the log, as the module writes it.
struct TLogLine {
  LogLineKind kind = LogLineKind::Xml;
  std::string time;    // stamped lines: "yyyy-mm-dd hh:mm:ss.zzz"
  size_t message = 0;  // where the text after the stamp's blank begins
  size_t text = 0;     // where the kind's own text begins (after "OnReceiveXml: ", "Error N: ", ...)
  int32_t code = 0;    // Failure and ReportFailed: the error code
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
