#include "host/cli/report/LogFileOrder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/ascii_case.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

// How old a file is among the files of its log: smaller is older. The first
// member is the scheme.
using Age = std::tuple<int, int64_t, int64_t>;
enum Scheme { kDated = 0, kNumbered = 1, kBackup = 2, kLive = 3 };

struct Named {
  std::string group;  // folder and base name of the live log
  Age age;
};

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         platform::EqualIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "20240105" is (20240105, 0), "20240105_2" is (20240105, 2).
std::optional<std::pair<int64_t, int64_t>> DayStamp(const std::string& part) {
  if (part.size() < 8 || !AllDigits(part.substr(0, 8))) return std::nullopt;
  if (part.size() == 8) return std::make_pair(std::stoll(part), int64_t{0});
  const std::string counter = part.substr(9);
  if (part[8] != '_' || !AllDigits(counter) || counter.size() > 9) return std::nullopt;
  return std::make_pair(std::stoll(part.substr(0, 8)), std::stoll(counter));
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Named Classify(const std::string& path) {
  const fs::path p(path);
  const std::string folder = p.parent_path().string() + "/";
  std::string name = p.filename().string();
  if (EndsWithIgnoringCase(name, ".zip")) name.resize(name.size() - 4);

  if (EndsWithIgnoringCase(name, ".bak"))
    return {folder + WithoutExtension(name.substr(0, name.size() - 4)), {kBackup, 0, 0}};

  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    const std::string extension = name.substr(dot + 1);
    if (extension.size() > 2 && platform::EqualIgnoringAsciiCase(extension.substr(0, 2), "tx") &&
        AllDigits(extension.substr(2)) && extension.size() <= 11) {
      return {folder + name.substr(0, dot), {kNumbered, -std::stoll(extension.substr(2)), 0}};
    }
    // The stamp stands last (a live file without extension) or before the
    // extension.
    const std::string stem = name.substr(0, dot);
    const size_t stampDot = stem.rfind('.');
    if (auto stamp = DayStamp(extension)) return {folder + stem, {kDated, stamp->first, stamp->second}};
    if (stampDot != std::string::npos && stampDot > 0) {
      if (auto stamp = DayStamp(stem.substr(stampDot + 1)))
        return {folder + stem.substr(0, stampDot), {kDated, stamp->first, stamp->second}};
    }
  }
  return {folder + WithoutExtension(name), {kLive, 0, 0}};
}

// The local day (YYYYMMDD) the file was last written to; 0 when unknown.
int64_t ModifiedDay(const std::string& path) {
  const std::optional<int64_t> seconds = platform::DefaultFileSystem()->ModificationTime(path);
  if (!seconds) return 0;
  const platform::LocalTime t = platform::ToLocal(*seconds);
  return int64_t{t.year} * 10000 + t.month * 100 + t.day;
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// "20240105" as "2024-01-05".
std::string ShownDay(int64_t day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(day / 10000), int(day / 100 % 100), int(day % 100));
  return text;
}

std::chrono::sys_days DaysOf(int64_t day) {
  return std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(int(day / 10000)),
                                                           std::chrono::month(unsigned(day / 100 % 100)),
                                                           std::chrono::day(unsigned(day % 100))));
}

int64_t StampOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date(days);
  return int64_t(int(date.year())) * 10000 + unsigned(date.month()) * 100 + unsigned(date.day());
}

// The numbered files missing between two present ones of one log; the live
// file counts as number 0.
void MissingNumbered(const std::string& group, const std::map<int64_t, std::string>& present,
                     std::vector<std::string>& notices) {
  const std::string base = NameOf(group);
  for (auto newer = present.begin(); newer != present.end() && std::next(newer) != present.end(); ++newer) {
    const auto older = std::next(newer);
    if (older->first - newer->first < 2) continue;
    const int64_t first = newer->first + 1, last = older->first - 1;
    const std::string missing = first == last ? base + ".tx" + std::to_string(first) + " is"
                                              : base + ".tx" + std::to_string(first) + " to " + base + ".tx" +
                                                    std::to_string(last) + " are";
    notices.push_back(missing + " missing between " + older->second + " and " + newer->second +
                      ": the lines written between those files are not in this report.");
  }
}

// The days without an archive between two days with one, and the
// date-stamped files missing in a day's counter.
void MissingDated(const std::map<std::pair<int64_t, int64_t>, std::string>& present,
                  std::vector<std::string>& notices) {
  for (auto older = present.begin(); older != present.end() && std::next(older) != present.end(); ++older) {
    const auto newer = std::next(older);
    const auto [oldDay, oldCounter] = older->first;
    const auto [newDay, newCounter] = newer->first;
    if (oldDay == newDay) {
      if (newCounter - oldCounter >= 2)
        notices.push_back("Files of " + ShownDay(oldDay) + " are missing between " + older->second + " and " +
                          newer->second + ": the lines written between those files are not in this report.");
      continue;
    }
    const std::chrono::sys_days from = DaysOf(oldDay) + std::chrono::days(1);
    const std::chrono::sys_days to = DaysOf(newDay) - std::chrono::days(1);
    if (from > to) continue;
    const std::string days = from == to ? "of " + ShownDay(StampOf(from))
                                        : "from " + ShownDay(StampOf(from)) + " to " + ShownDay(StampOf(to));
    notices.push_back("No log " + days + " was given between " + older->second + " and " + newer->second +
                      ": it is missing, or the module logged nothing then.");
  }
}

}  // namespace

std::vector<std::string> OldestFirst(const std::vector<std::string>& paths) {
  struct Item {
    size_t groupRank;
    int schemeRank;  // the scheme's place among the log's files
    Named named;
    size_t given;
    std::string path;
  };
  // Per log: the newest day of its numbered files and the oldest of its
  // dated ones. Both exist when the days setting was changed: the files of
  // the scheme used before are the older ones.
  struct Schemes {
    int64_t numberedNewest = 0;
    int64_t datedOldest = INT64_MAX;
  };
  std::vector<std::string> groups;
  std::vector<Schemes> schemes;
  std::vector<Item> items;
  for (size_t i = 0; i < paths.size(); ++i) {
    Named named = Classify(paths[i]);
    auto at = std::find(groups.begin(), groups.end(), named.group);
    if (at == groups.end()) {
      at = groups.insert(groups.end(), named.group);
      schemes.emplace_back();
    }
    const size_t rank = static_cast<size_t>(at - groups.begin());
    const auto [scheme, first, second] = named.age;
    if (scheme == kNumbered)
      schemes[rank].numberedNewest = std::max(schemes[rank].numberedNewest, ModifiedDay(paths[i]));
    if (scheme == kDated) schemes[rank].datedOldest = std::min(schemes[rank].datedOldest, first);
    items.push_back({rank, scheme, std::move(named), i, paths[i]});
  }
  // Numbered files last written no later than the first dated day were
  // there before the days were set; otherwise the dated ones come first.
  for (Item& item : items) {
    const Schemes& s = schemes[item.groupRank];
    if (s.numberedNewest == 0 || s.numberedNewest > s.datedOldest) continue;
    if (item.schemeRank == kNumbered)
      item.schemeRank = kDated;
    else if (item.schemeRank == kDated)
      item.schemeRank = kNumbered;
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.groupRank, a.schemeRank, a.named.age, a.given) <
           std::tie(b.groupRank, b.schemeRank, b.named.age, b.given);
  });
  std::vector<std::string> result;
  for (auto& item : items) result.push_back(std::move(item.path));
  return result;
}

}  // namespace tq3host::report

namespace tq3host::report {

std::vector<std::string> LogFilesOf(const std::string& live) {
  const fs::path path = fs::absolute(live);
  const Named own = Classify(path.string());
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.path() == path) continue;
    const Named named = Classify(entry.path().string());
    if (named.group == own.group && std::get<0>(named.age) != kLive) files.push_back(entry.path().string());
  }
  if (fs::exists(path, error)) files.push_back(path.string());
  return OldestFirst(files);
}

std::vector<std::string> MissingFileNotices(const std::vector<std::string>& oldestFirst) {
  struct Log {
    std::map<int64_t, std::string> numbered;  // by number, the live file as 0
    std::map<std::pair<int64_t, int64_t>, std::string> dated;
  };
  std::vector<std::string> groups;
  std::map<std::string, Log> logs;
  for (const auto& path : oldestFirst) {
    const Named named = Classify(path);
    if (!logs.contains(named.group)) groups.push_back(named.group);
    Log& log = logs[named.group];
    const auto [scheme, first, second] = named.age;
    if (scheme == kNumbered) log.numbered.emplace(-first, NameOf(path));
    if (scheme == kLive) log.numbered.emplace(0, NameOf(path));
    if (scheme == kDated) log.dated.emplace(std::make_pair(first, second), NameOf(path));
  }
  std::vector<std::string> notices;
  for (const auto& group : groups) {
    MissingNumbered(group, logs[group].numbered, notices);
    MissingDated(logs[group].dated, notices);
  }
  return notices;
}

}  // namespace tq3host::report
