// The module file makes exactly the six entry points visible. Checks the
// built orbvidt_srv.so when the build has one, else the frame's test module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm on the module and keeps the first field of each line, which in the posix format is the
// symbol's name. Imported symbols are left out by --defined-only.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  // std::system returns only a status, so nm's output goes through a file. The module's file name
  // is part of the listing's name.
  const std::filesystem::path listing =
      std::filesystem::temp_directory_path() /
      ("orbvidt_symbols_" + std::filesystem::path(path).filename().string());
  const std::string command = std::string(ORBVIDT_NM) + " -D --defined-only --format=posix '" + path +
                              "' > '" + listing.string() + "'";
  // A failing nm marks the test as failed but does not stop it; the comparison then works on
  // whatever was listed.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::set<std::string> names;
  std::ifstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name;
    if (fields >> name) names.insert(name);
  }
  std::filesystem::remove(listing);
  return names;
}

TEST(ExportedSymbolsTest, ExactlyTheSixEntryPoints) {
  const char* env = std::getenv("ORBVIDT_MODULE");
  // The test module is checked first. An unset ORBVIDT_MODULE becomes an empty path, which the
  // loop skips.
  for (const std::string& path : {std::string(FRAME_TEST_MODULE), std::string(env ? env : "")}) {
    if (path.empty()) continue;
    EXPECT_EQ(DefinedDynamicSymbols(path),
              (std::set<std::string>{"DONEDLL", "GetTQ3ClientInterface", "GetTQ3ServerInterface", "INITDLL",
                                     "TQ3InterfaceClientEvents", "TQ3InterfaceServerEvents"}))
        << path;
  }
}

}  // namespace
