/*
 * Compares the title commands a run received with those recorded in a folder as numbered files.
 * Positions in the two lists are matched one to one, so the received commands must be in recording
 * order. Indexes count from 0 in the code, but file names and messages count from 1.
 */
#include "host/cli/RecordedCommands.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "host/cli/Deliveries.h"

namespace tq3host {

namespace {

namespace fs = std::filesystem;

// The stamp the module puts on every title and record it sends outside test
// mode: the root element's last attribute.
const std::regex kVersionStamp(" title_dll_version=\"[0-9]+\"");

// A short piece of `text` around `at`, on one line.
std::string Around(const std::string& text, size_t at) {
  // Shows up to 30 bytes before the difference and 40 from it on: for at = 100, bytes 70 to 139.
  const size_t from = at < 30 ? 0 : at - 30;
  std::string piece = text.substr(from, 70);
  std::replace(piece.begin(), piece.end(), '\n', ' ');
  std::replace(piece.begin(), piece.end(), '\r', ' ');
  return (from > 0 ? "..." : "") + piece + (from + 70 < text.size() ? "..." : "");
}

}  // namespace

std::string CommandFileName(size_t index) {
  std::string number = std::to_string(index + 1);
  // Index 0 gives command_0001.xml. From 10000 on the number is simply longer; the size test keeps
  // the unsigned subtraction from wrapping.
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return "command_" + number + ".xml";
}

std::vector<std::string> ReadRecordedCommands(const fs::path& folder) {
  std::vector<std::string> commands;
  // Reading stops at the first missing number, so files after a gap are not read.
  for (size_t i = 0; fs::exists(folder / CommandFileName(i)); ++i)
    commands.push_back(ReadFile(folder / CommandFileName(i)));
  if (commands.empty())
    throw std::runtime_error("no recorded title commands in " + folder.string() + " (" + CommandFileName(0) +
                             " and on)");
  return commands;
}

std::optional<std::string> FirstDifference(const std::vector<std::string>& received,
                                           const std::vector<std::string>& recorded, bool testMode,
                                           const std::vector<std::string>& sources) {
  const size_t common = std::min(received.size(), recorded.size());
  for (size_t i = 0; i < common; ++i) {
    const std::string expected = testMode ? std::regex_replace(recorded[i], kVersionStamp, "") : recorded[i];
    const std::string& got = received[i];
    if (got == expected) continue;
    // If one text is the beginning of the other, this is the shorter one's length.
    const size_t at = static_cast<size_t>(
        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin());
    const std::string source = i < sources.size() ? " (for " + sources[i] + ")" : "";
    return "title command " + std::to_string(i + 1) + source + " differs from the recorded " +
           CommandFileName(i) + " at byte " + std::to_string(at) + ":\n  received: " + Around(got, at) +
           "\n  recorded: " + Around(expected, at);
  }
  // Reached only when the common part is equal; a command missing in the middle usually shows up
  // above as a text difference.
  if (received.size() != recorded.size())
    return std::to_string(recorded.size()) + " title commands recorded, " + std::to_string(received.size()) +
           " received";
  return std::nullopt;
}

}  // namespace tq3host
