/*
 * Answers questions about the running process from the links and folders under /proc/self.
 */
#include "platform/program.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

int ThreadsOfThisProcess() {
  std::error_code error;
  int count = 0;
  // The task folder has one entry per thread. A failure to open or step ends the loop with error
  // set, so a partial count becomes -1.
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
       it.increment(error))
    ++count;
  return error ? -1 : count;
}

std::optional<FileVersionTexts> ReadFileVersionTexts(const std::string&) { return std::nullopt; }

}  // namespace platform
