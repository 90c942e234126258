#include "host/cli/report/LogFileSet.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "host/cli/report/LogFileOrder.h"

namespace tq3host::report {

namespace {

namespace fs = std::filesystem;

// The same file under another spelling of its path counts as the same.
std::string Identity(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path).lexically_normal().string() : canonical.string();
}

bool SameText(const LogPart& a, const LogPart& b) {
  const std::unique_ptr<ByteStream> first = OpenLogPart(a);
  const std::unique_ptr<ByteStream> second = OpenLogPart(b);
  std::array<char, 65536> x{}, y{};
  for (;;) {
    const size_t got = first->Read(x.data(), x.size());
    size_t other = 0;
    while (other < got) {
      const size_t more = second->Read(y.data() + other, got - other);
      if (more == 0) return false;
      other += more;
    }
    if (got == 0) return second->Read(y.data(), 1) == 0;
    if (std::char_traits<char>::compare(x.data(), y.data(), got) != 0) return false;
  }
}

// Seconds from an arbitrary origin, and the day, of "yyyy-mm-dd hh:mm:ss.zzz".
struct Moment {
  int64_t seconds = 0;
  std::string day;
};

std::optional<Moment> MomentOf(const std::string& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(time.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
  if (!date.ok()) return std::nullopt;
  const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return Moment{days * 86400 + hour * 3600 + minute * 60 + second, time.substr(0, 10)};
}

std::string Duration(int64_t seconds) {
  const int64_t minutes = seconds / 60;
  if (minutes < 120) return std::to_string(minutes) + " minutes";
  return std::to_string(minutes / 60) + " hours " + std::to_string(minutes % 60) + " minutes";
}

constexpr int64_t kGapSeconds = 3600;

}  // namespace

LogFileSet ReadLogFileSet(const std::vector<std::string>& files) {
  LogFileSet set;
  std::vector<std::string> distinct;
  std::set<std::string> seen;
  std::set<std::string> twice;
  for (const auto& file : OldestFirst(files)) {
    const std::string identity = Identity(file);
    if (seen.insert(identity).second)
      distinct.push_back(file);
    else if (twice.insert(identity).second)
      set.notices.push_back(fs::path(file).filename().string() +
                            " was given more than once; it is read once.");
  }
  for (auto& notice : MissingFileNotices(distinct)) set.notices.push_back(std::move(notice));

  // Texts of the same size are compared; an empty text doubles nothing.
  for (LogPart& part : ListLogParts(distinct)) {
    const LogPart* same = nullptr;
    if (part.size > 0)
      for (const LogPart& kept : set.parts)
        if (kept.size == part.size && SameText(kept, part)) {
          same = &kept;
          break;
        }
    if (same) {
      set.notices.push_back(part.name + " holds the same text as " + same->name +
                            "; it is read once, so nothing is counted twice.");
      continue;
    }
    set.parts.push_back(std::move(part));
  }
  return set;
}

void PartGaps::Add(size_t part, const std::string& logTime) {
  if (logTime.empty()) return;
  if (spans_.empty() || spans_.back().part != part) spans_.push_back({part, logTime, logTime});
  spans_.back().last = logTime;
}

std::vector<std::string> PartGaps::Notices(const std::vector<LogPart>& parts) const {
  std::vector<std::string> notices;
  for (size_t i = 1; i < spans_.size(); ++i) {
    const Span& before = spans_[i - 1];
    const Span& after = spans_[i];
    const std::optional<Moment> end = MomentOf(before.last);
    const std::optional<Moment> begin = MomentOf(after.first);
    if (!end || !begin || end->day != begin->day || begin->seconds - end->seconds <= kGapSeconds) continue;
    notices.push_back("The log has no line for " + Duration(begin->seconds - end->seconds) + " between " +
                      parts[before.part].name + " (its last line at " + before.last + ") and " +
                      parts[after.part].name + " (its first line at " + after.first +
                      "): a file may be missing, or the module logged nothing then.");
  }
  return notices;
}

}  // namespace tq3host::report
