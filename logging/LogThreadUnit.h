#pragma once
// The module's log: levelled lines of UTF-8 handed to a queued log file
// writer. Despite its name it has no thread of its own; the writer has.
//
// Log may be called from any thread and never throws: lines that cannot be
// written (full queue after a failed write, unwritable location) are lost
// without notice. A line is never interleaved with another.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common.lib/QueuedWriteFile.h"
#include "logging/LogLevel.h"
#include "standart/stdtypes/ITransportStream.h"
#include "standart/stdtypes/InterfacedObject.h"

// The days of daily log archives to keep, from the text the integrator gave:
// 0 for an empty text (or blanks alone), which keeps two numbered files;
// 1 to 999 (blanks around the digits allowed); nothing for any other text.
std::optional<int32_t> ReadLogDays(std::string_view setting);

inline constexpr int32_t kMaxLogDays = 999;

class TLogThread {
 public:
  // An empty aLogName turns logging off; otherwise the writer is made at once
  // (its folder too, best effort) and the file on the first line.
  // aLogDays 0: the file is rotated by size into two numbered files, NAME.tx1
  // (newest) and NAME.tx2. 1 to 999: it is rotated daily and by size into one
  // zip archive a day, NAME.YYYYMMDD.ext.zip, and the archives beyond that
  // many are deleted. aEnv gives the writer its file system and clock.
  TLogThread(int32_t aLogLevel, std::u16string aLogName, bool aTestMode, int32_t aLogDays = 0,
             TQueuedWriteFileEnv aEnv = {});
  // A log written into aWriter rather than into a file of its own (a log
  // kept in memory); LogName is empty.
  TLogThread(int32_t aLogLevel, ComPtr<ITransportStream> aWriter, bool aTestMode);
  // The writer writes what is queued and closes its file.
  ~TLogThread();
  TLogThread(const TLogThread&) = delete;
  TLogThread& operator=(const TLogThread&) = delete;

  // Writes Msg (UTF-8) as one line when aLogLevel is not above LogLevel. CR
  // LF is appended unless the text already ends with LF or with LF CR.
  void Log(TLogLevel aLogLevel, std::string_view Msg) noexcept;
  // The same with the text that `make` returns, which is made only when the
  // line is written: a text that costs something to build is not built for a
  // line that would be dropped. A failure while making it loses the line.
  template <class Make>
  requires std::invocable<Make&> &&
      (!std::convertible_to<Make, std::string_view>)void Log(TLogLevel aLogLevel, Make&& make) noexcept {
    if (!Passes(aLogLevel)) return;
    try {
      WriteLine(std::string(make()));
    } catch (...) {
      // The line is lost; the caller never sees a failure.
    }
  }
  // Msg with its "%s" directives replaced by Params in turn ("%%" is "%");
  // a message whose directives do not match its arguments loses the line.
  void Log(TLogLevel aLogLevel, std::string_view Msg, std::span<const std::string> Params) noexcept;

  // Whether a line of this level is written: the one place the level is
  // checked.
  bool Passes(TLogLevel aLogLevel) const noexcept { return FWriter && LevelPasses(aLogLevel, FLogLevel); }

  int32_t LogLevel() const { return FLogLevel; }
  void SetLogLevel(int32_t aLogLevel) { FLogLevel = aLogLevel; }
  bool TestMode() const { return FTestMode; }
  const std::u16string& LogName() const { return FLogName; }
  // 0 for numbered files, else the days of archives kept.
  int32_t LogDays() const { return FLogDays; }

 private:
  // Appends the line end the text lacks and hands it to the writer in one
  // call; what the writer raises is dropped.
  void WriteLine(std::string line) noexcept;

  std::atomic<int32_t> FLogLevel;
  const std::u16string FLogName;
  const bool FTestMode;
  const int32_t FLogDays;
  ComPtr<ITransportStream> FWriter;
};
