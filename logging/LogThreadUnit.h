#pragma once
// The module's log: levelled lines of UTF-8 handed to a queued log file
// writer. Despite its name it has no thread of its own; the writer has.
//
// Log may be called from any thread and never throws: lines that cannot be
// written (full queue after a failed write, unwritable location) are lost
// without notice. A line is never interleaved with another.
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "standart/stdtypes/ITransportStream.h"
#include "standart/stdtypes/InterfacedObject.h"

class TLogThread {
 public:
  // An empty aLogName turns logging off; otherwise the writer is made at once
  // (its folder too, best effort) and the file on the first line.
  TLogThread(int32_t aLogLevel, std::u16string aLogName, bool aTestMode);
  // The writer writes what is queued and closes its file.
  ~TLogThread();
  TLogThread(const TLogThread&) = delete;
  TLogThread& operator=(const TLogThread&) = delete;

  // Writes Msg as one line when aLogLevel is not above LogLevel. CR LF is
  // appended unless the text already ends with LF or with LF CR.
  void Log(int32_t aLogLevel, const std::u16string& Msg) noexcept;
  // Msg with its "%s" directives replaced by Params in turn ("%%" is "%");
  // a directive without its argument throws EAssertionFailed.
  void Log(int32_t aLogLevel, const std::u16string& Msg, std::span<const std::u16string> Params);

  // Whether Log would write a line of this level: callers ask before they
  // build a text that would only be dropped.
  bool Enabled(int32_t aLogLevel) const noexcept { return aLogLevel <= FLogLevel && FWriter; }

  int32_t LogLevel() const { return FLogLevel; }
  void SetLogLevel(int32_t aLogLevel) { FLogLevel = aLogLevel; }
  bool TestMode() const { return FTestMode; }
  const std::u16string& LogName() const { return FLogName; }

 private:
  std::atomic<int32_t> FLogLevel;
  const std::u16string FLogName;
  const bool FTestMode;
  ComPtr<ITransportStream> FWriter;
};
