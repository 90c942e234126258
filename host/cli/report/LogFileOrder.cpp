#include "host/cli/report/LogFileOrder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/ascii_case.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

// How old a file is among the files of its log: smaller is older.
using Age = std::tuple<int, int64_t, int64_t>;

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
    return {folder + WithoutExtension(name.substr(0, name.size() - 4)), {2, 0, 0}};

  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    const std::string extension = name.substr(dot + 1);
    if (extension.size() > 2 && platform::EqualIgnoringAsciiCase(extension.substr(0, 2), "tx") &&
        AllDigits(extension.substr(2)) && extension.size() <= 11) {
      return {folder + name.substr(0, dot), {1, -std::stoll(extension.substr(2)), 0}};
    }
    // The stamp stands last (a live file without extension) or before the
    // extension.
    const std::string stem = name.substr(0, dot);
    const size_t stampDot = stem.rfind('.');
    if (auto stamp = DayStamp(extension)) return {folder + stem, {0, stamp->first, stamp->second}};
    if (stampDot != std::string::npos && stampDot > 0) {
      if (auto stamp = DayStamp(stem.substr(stampDot + 1)))
        return {folder + stem.substr(0, stampDot), {0, stamp->first, stamp->second}};
    }
  }
  return {folder + WithoutExtension(name), {3, 0, 0}};
}

}  // namespace

std::vector<std::string> OldestFirst(const std::vector<std::string>& paths) {
  struct Item {
    size_t groupRank;
    Named named;
    size_t given;
    std::string path;
  };
  std::vector<std::string> groups;
  std::vector<Item> items;
  for (size_t i = 0; i < paths.size(); ++i) {
    Named named = Classify(paths[i]);
    auto at = std::find(groups.begin(), groups.end(), named.group);
    if (at == groups.end()) at = groups.insert(groups.end(), named.group);
    items.push_back({static_cast<size_t>(at - groups.begin()), std::move(named), i, paths[i]});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.groupRank, a.named.age, a.given) < std::tie(b.groupRank, b.named.age, b.given);
  });
  std::vector<std::string> result;
  for (auto& item : items) result.push_back(std::move(item.path));
  return result;
}

}  // namespace tq3host::report
