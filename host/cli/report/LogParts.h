#pragma once
// The texts of the log files: a plain file is one part, a zip archive gives
// one part per entry, in the order the archive holds them (the order they
// were added). Parts are read as byte streams; archives are read with
// libzip, never by unpacking them to disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq3host::report {

struct LogPart {
  std::string path;    // the file
  int64_t entry = -1;  // the archive entry, -1 for a plain file
  std::string name;    // how the report names it: "orbvidt.tx1" or "orbvidt.tx1.zip:orbvidt.log"
  uint64_t size = 0;   // bytes of text
};

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `size` bytes into `buffer`; 0 only at the end. Throws
  // std::runtime_error naming the part when reading fails.
  virtual size_t Read(char* buffer, size_t size) = 0;
};

// The parts of the files, file after file. Throws std::runtime_error for a
// file that cannot be read or an archive that cannot be opened.
std::vector<LogPart> ListLogParts(const std::vector<std::string>& paths);

// Throws std::runtime_error when the part cannot be opened.
std::unique_ptr<ByteStream> OpenLogPart(const LogPart& part);

}  // namespace tq3host::report
