#pragma once
// The running program as the system knows it, for tools that find their
// files beside themselves and check what a module leaves behind.
#include <optional>
#include <string>

namespace platform {

// The full path of the program's own file; empty when the system does not
// say.
std::string ProgramPath();

// How many threads the process has now; -1 when the system does not say.
int ThreadsOfThisProcess();

// The texts of a file's version resource that Windows shows in its
// properties; nothing where files carry none (every system but Windows) or
// this one has none.
struct FileVersionTexts {
  std::string fileVersion;
  std::string commit;
};
std::optional<FileVersionTexts> ReadFileVersionTexts(const std::string& path);

}  // namespace platform
