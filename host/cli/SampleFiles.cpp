#include "host/cli/SampleFiles.h"

#include <filesystem>

#include "platform/program.h"

namespace tq3host {

std::string DefaultModule() { return TQ3HOST_DEFAULT_MODULE; }

#if defined(TQ3HOST_SAMPLE_SHIFT)
std::string SampleShiftFolder() { return TQ3HOST_SAMPLE_SHIFT; }
std::string SampleCommandsFolder() { return TQ3HOST_SAMPLE_COMMANDS; }
#else
namespace {

// A folder beside the program; the name alone when the system does not name
// the program.
std::string Beside(const char* relative) {
  const std::string program = platform::ProgramPath();
  if (program.empty()) return relative;
  return (std::filesystem::path(program).parent_path() / relative).string();
}

}  // namespace

std::string SampleShiftFolder() { return Beside("examples/shift"); }
std::string SampleCommandsFolder() { return Beside("examples/shift_commands"); }
#endif

}  // namespace tq3host
