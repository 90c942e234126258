#pragma once
// A host for long runs: the host services the module calls while it starts
// and sends titles, and a query interface that checks and counts every title
// command but keeps none, so the host's own memory stays flat however many
// documents pass. (The substitute host keeps every query for the tests to
// read, which would swamp a memory measurement.)
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "standart/stdtypes/Unknown.h"

namespace bench {

class CountingHost {
 public:
  CountingHost(bool testMode, int32_t logLevel, const std::string& logFile);
  CountingHost(const CountingHost&) = delete;
  CountingHost& operator=(const CountingHost&) = delete;

  IUnknown* Services();
  uint64_t Commands() const { return commands_.load(); }
  // Title commands that lacked either title element.
  uint64_t Malformed() const { return malformed_.load(); }
  bool WaitForCommands(uint64_t count, std::chrono::milliseconds timeout);

 private:
  struct Face {
    const void* const* table;
    CountingHost* owner;
  };
  friend struct CountingSlots;

  Face services_;
  Face query_;
  const bool testMode_;
  const int32_t logLevel_;
  const std::string logFile_;
  std::atomic<uint64_t> commands_{0};
  std::atomic<uint64_t> malformed_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  struct HostString {
    std::unique_ptr<char[]> bytes;
    int32_t length;
  };
  std::map<const char*, HostString> strings_;  // host strings handed out, guarded by mutex_
};

}  // namespace bench
