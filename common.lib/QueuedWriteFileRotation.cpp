// Rotation of the closed log file: a single backup, numbered files, or
// date-stamped files, optionally zipped. Names are built by concatenation so a
// "%" in a path stays what it is. Deletions and renames that fail are not
// errors: the live file stays in place and the rotation is tried again at the
// next commit. Renames never replace a file, so no kept file is lost.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common.lib/QueuedWriteFileCore.h"
#include "common.lib/ZipArchive.h"
#include "platform/ascii_case.h"

namespace {

struct NameParts {
  std::string base;       // the path without its extension
  std::string extension;  // with its dot, or empty
};

// Only a dot of the file name starts an extension, not one of a folder.
NameParts Split(const std::string& path) {
  const std::string name = platform::NameOf(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {path, ""};
  const size_t at = path.size() - name.size() + dot;
  return {path.substr(0, at), path.substr(at)};
}

// The folder part of path with its separator, so that a name appended to it
// lies beside path.
std::string FolderWithSeparator(const std::string& path) {
  return path.substr(0, path.size() - platform::NameOf(path).size());
}

std::string DayStamp(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
  return text;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The day and counter of a date-stamped name's middle part: "20240105" is
// (20240105, 0), "20240105_2" is (20240105, 2); anything else is not ours.
std::optional<std::pair<long, long>> ParseStamp(const std::string& middle) {
  const std::string day = middle.substr(0, 8);
  if (day.size() != 8 || !AllDigits(day)) return std::nullopt;
  if (middle.size() == 8) return std::make_pair(std::stol(day), 0L);
  const std::string counter = middle.substr(9);
  if (middle[8] != '_' || !AllDigits(counter) || counter.size() > 9) return std::nullopt;
  return std::make_pair(std::stol(day), std::stol(counter));
}

}  // namespace

void TQueuedWriteFile::Core::SwitchFile() {
  env.fs->CreateFolders(platform::FolderOf(path));
  if (FArchiveFiles <= 0) {
    const std::string backup = path + ".bak";
    env.fs->Remove(backup);
    env.fs->Rename(path, backup);
    return;
  }
  if (Has(qwfoNewNaming))
    SwitchNewNaming();
  else
    SwitchOldNaming();
}

void TQueuedWriteFile::Core::SwitchOldNaming() {
  platform::FileSystem& fs = *env.fs;
  const std::string base = Split(path).base;
  const std::string zipSuffix = Has(qwfoZip) ? ".zip" : "";
  auto numbered = [&](int i) { return base + ".tx" + std::to_string(i) + zipSuffix; };
  // The live file (or its archive) first goes to a name of its own; only once
  // it is there are the kept files shifted, so a failed step shifts nothing.
  const std::string parked = numbered(1) + ".tmp";
  auto shiftIn = [&] {
    fs.Remove(numbered(FArchiveFiles));
    for (int i = FArchiveFiles - 1; i >= 1; --i) fs.Rename(numbered(i), numbered(i + 1));
    return fs.Rename(parked, numbered(1));
  };
  // A file parked by an earlier rotation that stopped half-way goes in first.
  if (fs.Exists(parked) && !shiftIn()) return;
  if (Has(qwfoZip)) {
    TZipArchive archive = TZipArchive::Create(parked);
    archive.AddFile(platform::NameOf(path), path);
    archive.Write();
    fs.Remove(path);
  } else if (!fs.Rename(path, parked)) {
    return;
  }
  shiftIn();
}

void TQueuedWriteFile::Core::SwitchNewNaming() {
  platform::FileSystem& fs = *env.fs;
  const NameParts parts = Split(path);
  const std::string day = DayStamp(FStreamOpenTime);
  const std::string suffix = parts.extension + (Has(qwfoZip) ? ".zip" : "");
  const std::string prefix = platform::NameOf(parts.base) + ".";
  const std::string folder = FolderWithSeparator(path);
  const std::string archive = parts.base + "." + day + parts.extension + ".zip";
  const bool archiveExists = Has(qwfoZip) && fs.Exists(archive);
  // Adding to an existing archive does not add to the number of archives.
  const size_t keep = static_cast<size_t>(archiveExists ? FArchiveFiles : FArchiveFiles - 1);

  // Only regular files with exactly our prefix, suffix and a day stamp count,
  // ordered by day and then by counter as a number: the oldest go first.
  struct Stamped {
    std::pair<long, long> key;
    std::string path;
  };
  std::vector<Stamped> files;
  for (const platform::DirEntry& e : fs.List(parts.base + ".*" + suffix)) {
    if (!e.isRegular || e.name.size() <= prefix.size() + suffix.size()) continue;
    if (!e.name.starts_with(prefix) || !e.name.ends_with(suffix)) continue;
    const auto key = ParseStamp(e.name.substr(prefix.size(), e.name.size() - prefix.size() - suffix.size()));
    if (key) files.push_back({*key, folder + e.name});
  }
  std::sort(files.begin(), files.end(), [](const Stamped& a, const Stamped& b) { return a.key < b.key; });
  while (files.size() > keep) {
    fs.Remove(files.front().path);
    files.erase(files.begin());
  }

  auto counted = [&](int64_t k) {
    return parts.base + "." + day + "_" + std::to_string(k) + parts.extension;
  };
  if (Has(qwfoZip)) {
    TZipArchive zip = TZipArchive::OpenForUpdate(archive);
    const std::string entry = archiveExists ? platform::NameOf(counted(zip.EntryCount()))
                                            : platform::NameOf(parts.base + "." + day + parts.extension);
    zip.AddFile(entry, path);
    zip.Write();
    fs.Remove(path);
    return;
  }
  // The new name follows the day's highest counter, so a freed lower name is
  // never reused and age order stays name order.
  const long today = std::stol(day);
  int64_t first = 0;
  for (const Stamped& f : files)
    if (f.key.first == today) first = std::max<int64_t>(first, f.key.second + 1);
  for (int64_t k = first;; ++k) {
    const std::string candidate = k == 0 ? parts.base + "." + day + parts.extension : counted(k);
    const bool listed = std::any_of(files.begin(), files.end(), [&](const Stamped& f) {
      return platform::EqualIgnoringAsciiCase(f.path, candidate);
    });
    if (listed || fs.Exists(candidate)) continue;
    fs.Rename(path, candidate);
    return;
  }
}
