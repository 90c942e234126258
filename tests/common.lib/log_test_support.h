#pragma once
// Fixtures for the log writer's tests: a temporary folder, a file system that
// can refuse writes and renames, a clock that tests move, file helpers.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/last_error.h"

namespace logtest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    do {
      path_ = fs::temp_directory_path() / ("orbvidt-log-" + std::to_string(random()));
    } while (!fs::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Waits (bounded, so a fault fails instead of hanging) until a file holds text.
inline bool EventuallyHolds(const std::string& path, const std::string& text) {
  for (int i = 0; i < 1000; ++i) {
    if (ReadAll(path) == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline void WriteAll(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// The names in a folder, sorted, folders marked with a trailing "/".
inline std::string Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// A local date and time that tests set and move.
class FakeClock {
 public:
  explicit FakeClock(platform::LocalTime t) : now_(t) {}
  void Set(platform::LocalTime t) {
    std::lock_guard lock(mutex_);
    now_ = t;
  }
  platform::LocalTime Now() {
    std::lock_guard lock(mutex_);
    return now_;
  }
  std::function<platform::LocalTime()> Seam() {
    return [this] { return Now(); };
  }

 private:
  std::mutex mutex_;
  platform::LocalTime now_;
};

inline platform::LocalTime Day(int year, int month, int day) { return {year, month, day, 12, 0, 0, 0}; }

// Seconds since the epoch of noon, local time, of a day.
inline int64_t LocalNoon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// Seconds since the epoch of a local date and time (to the second).
inline int64_t LocalSeconds(const platform::LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// The machine's file system with faults switched on and off by the test:
// a full disk (writes take nothing), failing renames, a gate that holds the
// writer inside its first file operation, and a fixed modification time or
// one taken from a clock at every create and write.
class FaultFs : public platform::FileSystem {
 public:
  std::atomic<bool> diskFull{false};
  std::function<bool(const std::string& from, const std::string& to)> renameFails;
  std::atomic<int64_t> modificationTime{0};  // 0: the real one
  platform::ManualResetEvent gate{true};     // Create and OpenExisting wait for it
  // When set, a file made or written through this file system was last
  // modified at this clock's time.
  std::function<platform::LocalTime()> writeClock;

  std::unique_ptr<platform::WritableFile> OpenExisting(const std::string& path) override {
    gate.Wait(platform::kInfinite);
    return Wrap(path, real_->OpenExisting(path));
  }
  std::unique_ptr<platform::WritableFile> Create(const std::string& path) override {
    gate.Wait(platform::kInfinite);
    auto file = Wrap(path, real_->Create(path));
    if (file) Stamp(path);
    return file;
  }
  bool Exists(const std::string& path) override { return real_->Exists(path); }
  std::optional<int64_t> ModificationTime(const std::string& path) override {
    if (modificationTime != 0 && real_->Exists(path)) return modificationTime.load();
    {
      std::lock_guard lock(stampsMutex_);
      const auto stamp = stamps_.find(path);
      if (stamp != stamps_.end() && real_->Exists(path)) return stamp->second;
    }
    return real_->ModificationTime(path);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (renameFails && renameFails(from, to)) {
      platform::SetLastOsError(platform::AccessDeniedError());
      return false;
    }
    if (!real_->Rename(from, to)) return false;
    std::lock_guard lock(stampsMutex_);
    const auto stamp = stamps_.find(from);
    if (stamp == stamps_.end()) {
      stamps_.erase(to);
    } else {
      const int64_t time = stamp->second;
      stamps_.erase(stamp);
      stamps_.insert_or_assign(to, time);
    }
    return true;
  }
  bool Remove(const std::string& path) override {
    {
      std::lock_guard lock(stampsMutex_);
      stamps_.erase(path);
    }
    return real_->Remove(path);
  }
  bool CreateFolders(const std::string& path) override { return real_->CreateFolders(path); }
  std::vector<platform::DirEntry> List(const std::string& mask) override { return real_->List(mask); }

 private:
  class File : public platform::WritableFile {
   public:
    File(std::string path, std::unique_ptr<platform::WritableFile> real, FaultFs& owner)
        : path_(std::move(path)), real_(std::move(real)), owner_(owner) {}
    size_t Write(const void* data, size_t count) override {
      if (owner_.diskFull) {
        platform::SetLastOsError(platform::DiskFullError());
        return 0;
      }
      const size_t took = real_->Write(data, count);
      if (took > 0) owner_.Stamp(path_);
      return took;
    }
    int64_t Size() override { return real_->Size(); }

   private:
    std::string path_;
    std::unique_ptr<platform::WritableFile> real_;
    FaultFs& owner_;
  };

  std::unique_ptr<platform::WritableFile> Wrap(const std::string& path,
                                               std::unique_ptr<platform::WritableFile> f) {
    if (!f) return nullptr;
    return std::make_unique<File>(path, std::move(f), *this);
  }
  void Stamp(const std::string& path) {
    if (!writeClock) return;
    const int64_t now = LocalSeconds(writeClock());
    std::lock_guard lock(stampsMutex_);
    stamps_.insert_or_assign(path, now);
  }

  std::shared_ptr<platform::FileSystem> real_ = platform::DefaultFileSystem();
  std::mutex stampsMutex_;
  std::map<std::string, int64_t> stamps_;
};

}  // namespace logtest
