#pragma once
// Title commands kept one file each (command_0001.xml, ...), as replay --out
// writes them, and the comparison of a replay's commands with recorded ones:
// tq3host check on the cash server and the tests use this one comparison.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tq3host {

// "command_0007.xml" for the 7th command (index 6).
std::string CommandFileName(size_t index);

// The commands of a folder written so, in order. Throws std::runtime_error
// when the folder holds none.
std::vector<std::string> ReadRecordedCommands(const std::filesystem::path& folder);

// nullopt when every received command is byte for byte the recorded one;
// otherwise the first difference in plain words. `sources` names the
// delivery each command answers, where known. A module in test mode leaves
// the version stamp out of its titles and records, so it is left out of the
// recorded ones too; nothing else is masked.
std::optional<std::string> FirstDifference(const std::vector<std::string>& received,
                                           const std::vector<std::string>& recorded, bool testMode,
                                           const std::vector<std::string>& sources = {});

}  // namespace tq3host
