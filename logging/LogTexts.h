#pragma once
// The words of the log's lines. The writer writes them and the reader reads
// them back, so what a line means never hangs on how it is worded: the
// shift report takes each line's kind from the reader, never from its text.
#include <string_view>

struct TLogTexts {
  // "Interface initialized ver V (B), log level L"
  std::string_view startHead = "Interface initialized";
  std::string_view startVersion = " ver ";
  std::string_view startBuild = " (";
  std::string_view startLevel = "), log level ";
  std::string_view received = "OnReceiveXml: ";
  std::string_view receiveFailed = "OnReceiveXml failed: ";
  std::string_view previousInRoot =
      "The document's layout does not take the previous document as its third line: it is attached right "
      "after the root's start tag";
  // "Error N: text"
  std::string_view failure = "Error ";
  std::string_view failureAfter = ": ";
  // "Error report N ended with: text"
  std::string_view reportFailed = "Error report ";
  std::string_view reportFailedAfter = " ended with: ";
  // "<What> failed: text"
  std::string_view hostCallFailed = " failed: ";
  // "<stylesheet>: text"
  std::string_view transformAfter = ": ";
  std::string_view destroyBegin = "> Destroy";
  // "Destroy: N queued document(s) ... not sent"
  std::string_view destroyUnsent = "Destroy: ";
  std::string_view unsentOne = " queued document was not sent";
  std::string_view unsentMany = " queued documents were not sent";
  std::string_view destroyEnd = "< Destroy";
  // "The log days setting "T" is not a number from 1 to 999: ..."
  std::string_view logDaysRefused = "The log days setting \"";
  std::string_view logDaysRefusedAfter =
      "\" is not a number from 1 to 999: the log is rotated by size into two numbered files";
  std::string_view printing = "<Printing is complete>";
};

// The texts the module writes with (logging/LogTexts.cpp, a unit of its own
// so that a test program can link another wording in its place).
extern const TLogTexts kLogTexts;
