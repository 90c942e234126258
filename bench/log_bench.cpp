// Lines per second and the latency of one log call, from 1, 4 and 16 threads
// writing 200-byte lines, for this module's log and (when built with it)
// spdlog's asynchronous logger over a rotating file sink with the same
// rotation settings (10 MiB, two kept files). Throughput counts until the
// logger is destroyed, that is until every line is on disk.
//
//   log_bench [--lines N]   (N lines per run, split over the threads; 400000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"

#ifdef ORBVIDT_BENCH_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultLinesPerRun = 400000;
constexpr size_t kLineBytes = 200;  // with the line end

struct Result {
  double linesPerSecond;
  double medianUs;
  double p99Us;
};

std::string Line(int thread, int line) {
  std::string text = "17.05.2024 12:00:00:000 thread " + std::to_string(thread) + " line " + std::to_string(line) + " ";
  text.resize(kLineBytes - 2, 'x');
  return text;
}

// A logger under test: made once per run, called from every thread with a
// UTF-16 message as the title service holds it, and destroyed (flushing
// everything) before the clock stops.
struct Subject {
  const char* name;
  std::function<std::function<void(const std::u16string& message)>(const std::string& path)> open;
  std::function<void()> close;
};

Result Run(const Subject& s, const std::string& path, int threads, int lines) {
  auto log = s.open(path);
  const int perThread = std::max(1, lines / threads);
  std::vector<std::vector<float>> latencies(static_cast<size_t>(threads));
  const auto start = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      auto& mine = latencies[static_cast<size_t>(t)];
      mine.reserve(static_cast<size_t>(perThread));
      for (int i = 0; i < perThread; ++i) {
        // Made before the clock starts: the caller's own text is not the log's cost.
        const std::u16string message = platform::Utf8ToUtf16(Line(t, i));
        const auto before = Clock::now();
        log(message);
        mine.push_back(std::chrono::duration<float, std::micro>(Clock::now() - before).count());
      }
    });
  for (auto& th : pool) th.join();
  log = nullptr;
  s.close();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<float> all;
  for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  return {static_cast<double>(all.size()) / seconds, all[all.size() / 2], all[all.size() * 99 / 100]};
}


}  // namespace

int main(int argc, char** argv) {
  int lines = kDefaultLinesPerRun;
  if (argc == 3 && std::string(argv[1]) == "--lines" && std::atoi(argv[2]) > 0) {
    lines = std::atoi(argv[2]);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: log_bench [--lines N]\n");
    return 2;
  }
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("orbvidt-bench-" + std::to_string(random()));
  std::filesystem::create_directories(dir);

  std::unique_ptr<TLogThread> facade;
  std::vector<Subject> subjects;
  subjects.push_back({"orbvidt TLogThread",
                      [&](const std::string& path) -> std::function<void(const std::u16string&)> {
                        facade = std::make_unique<TLogThread>(0, platform::Utf8ToUtf16(path), false);
                        return [&](const std::u16string& message) { facade->Log(0, message); };
                      },
                      [&] { facade.reset(); }});
#ifdef ORBVIDT_BENCH_SPDLOG
  std::shared_ptr<spdlog::logger> spd;
  subjects.push_back({"spdlog async rotating",
                      [&](const std::string& path) -> std::function<void(const std::u16string&)> {
                        spdlog::init_thread_pool(8192, 1);
                        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 10485760, 2);
                        spd = std::make_shared<spdlog::async_logger>("bench", sink, spdlog::thread_pool(),
                                                                     spdlog::async_overflow_policy::block);
                        spd->set_pattern("%v");
                        // The same work as the module's log: the UTF-16 message turned into UTF-8.
                        return [&](const std::u16string& message) { spd->info(platform::Utf16ToUtf8(message)); };
                      },
                      [&] {
                        spd.reset();
                        spdlog::shutdown();
                      }});
#endif

  std::printf("%-24s %8s %14s %12s %12s\n", "logger", "threads", "lines/s", "median us", "p99 us");
  int run = 0;
  for (const Subject& s : subjects)
    for (int threads : {1, 4, 16}) {
      const std::string path = (dir / ("run" + std::to_string(run++)) / "titles.log").string();
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      const Result r = Run(s, path, threads, lines);
      std::printf("%-24s %8d %14.0f %12.2f %12.2f\n", s.name, threads, r.linesPerSecond, r.medianUs, r.p99Us);
    }
  std::filesystem::remove_all(dir);
  return 0;
}
