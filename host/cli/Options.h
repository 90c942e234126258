#pragma once
// The command line of tq3host.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tq3host {

struct Options {
  std::string command;              // "replay", "render", "report", "info" or "check"
  std::vector<std::string> inputs;  // files or folders (report: log files); the bundled shift when empty
  std::string module;               // the module file to load
  bool testMode = false;
  std::string logFile;  // empty: the module logs nothing
  int32_t logLevel = 0;
  std::string logDays;  // interface setting 2 as given; empty: not set
  int32_t dbVersion = 89;
  std::string errorLibraryDir;  // where the error library (libfaults32.so, faults32.DLL) is taken from
  int threads = 1;
  std::string outDir;  // write each title command here
  bool raw = false;    // print the commands as received
  int32_t number = 1;  // the interface number asked for
  std::string prev;    // render: the previous document
  std::string report;  // report -o, replay --report: the HTML page to write
  std::string csv;     // the report's rows as CSV
  bool csvBom = true;  // the CSV begins with a UTF-8 byte-order mark
  std::string marks;   // the mark ids that count as a second look; "" for the report's choice
  std::string videoUrl;
  std::string expected;  // check, replay: the folder of the recorded title commands
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(int argc, char** argv);
std::string Usage();

}  // namespace tq3host
