// Lines per second and the latency of one log call, from 1, 4 and 16 threads
// writing 200-byte lines, for this module's log and (when built with it)
// spdlog's asynchronous logger over a rotating file sink with the same
// rotation settings (10 MiB, two kept files). Throughput counts until the
// logger is destroyed, that is until every line is on disk. A run writes less
// than the live file and its two kept files hold, so no line is rotated away
// and the lines found in the run's folder are the lines written.
//
// Each row is the median of its repeats, the runs of every logger and thread
// count interleaved so that a busy moment of the machine spreads over all.
//
//   log_bench [--lines N] [--repeat R]   (N lines per run, split over the
//                                         threads, 140000; R runs, 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "logging/LogThreadUnit.h"
#include "platform/codepage.h"
#include "platform/thread.h"

#ifdef ORBVIDT_BENCH_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultLinesPerRun = 140000;  // 28 MB: three files of 10 MiB hold them
constexpr int kDefaultRepeats = 5;
constexpr size_t kLineBytes = 200;  // with the line end

struct Result {
  double linesPerSecond;
  double medianUs;
  double p99Us;
  size_t logged;
  size_t written;
};

std::string Line(int thread, int line) {
  std::string text =
      "17.05.2024 12:00:00:000 thread " + std::to_string(thread) + " line " + std::to_string(line) + " ";
  text.resize(kLineBytes - 2, 'x');
  return text;
}

// The line ends in every file of a folder.
size_t LinesIn(const fs::path& folder) {
  size_t lines = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    lines += static_cast<size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
  }
  return lines;
}

// A logger under test: made once per run, called from every thread with a
// UTF-8 message as the title service holds it, and destroyed (flushing
// everything) before the clock stops.
struct Subject {
  const char* name;
  std::function<std::function<void(const std::string& message)>(const std::string& path)> open;
  std::function<void()> close;
};

Result Run(const Subject& s, const fs::path& folder, int threads, int lines) {
  auto log = s.open((folder / "titles.log").string());
  const int perThread = std::max(1, lines / threads);
  std::vector<std::vector<float>> latencies(static_cast<size_t>(threads));
  const auto start = Clock::now();
  std::vector<std::unique_ptr<platform::Thread>> pool;
  for (int t = 0; t < threads; ++t)
    pool.push_back(std::make_unique<platform::Thread>([&, t] {
      auto& mine = latencies[static_cast<size_t>(t)];
      mine.reserve(static_cast<size_t>(perThread));
      for (int i = 0; i < perThread; ++i) {
        // Made before the clock starts: the caller's own text is not the log's cost.
        const std::string message = Line(t, i);
        const auto before = Clock::now();
        log(message);
        mine.push_back(std::chrono::duration<float, std::micro>(Clock::now() - before).count());
      }
    }));
  for (auto& th : pool) th->Join();
  log = nullptr;
  s.close();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<float> all;
  for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  return {static_cast<double>(all.size()) / seconds, all[all.size() / 2], all[all.size() * 99 / 100],
          all.size(), LinesIn(folder)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int lines = kDefaultLinesPerRun;
  int repeats = kDefaultRepeats;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const int value = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
    if (arg == "--lines" && value > 0) {
      lines = value;
    } else if (arg == "--repeat" && value > 0) {
      repeats = value;
    } else {
      std::fprintf(stderr, "usage: log_bench [--lines N] [--repeat R]\n");
      return 2;
    }
    ++i;
  }
  std::random_device random;
  const fs::path dir = fs::temp_directory_path() / ("orbvidt-bench-" + std::to_string(random()));
  fs::create_directories(dir);

  std::unique_ptr<TLogThread> facade;
  std::vector<Subject> subjects;
  subjects.push_back({"orbvidt TLogThread",
                      [&](const std::string& path) -> std::function<void(const std::string&)> {
                        facade = std::make_unique<TLogThread>(0, platform::Utf8ToUtf16(path), false);
                        return
                            [&](const std::string& message) { facade->Log(TLogLevel::Essential, message); };
                      },
                      [&] { facade.reset(); }});
#ifdef ORBVIDT_BENCH_SPDLOG
  std::shared_ptr<spdlog::logger> spd;
  subjects.push_back({"spdlog async rotating",
                      [&](const std::string& path) -> std::function<void(const std::string&)> {
                        spdlog::init_thread_pool(8192, 1);
                        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 10485760, 2);
                        spd = std::make_shared<spdlog::async_logger>("bench", sink, spdlog::thread_pool(),
                                                                     spdlog::async_overflow_policy::block);
                        spd->set_pattern("%v");
                        return [&](const std::string& message) { spd->info(message); };
                      },
                      [&] {
                        spd.reset();
                        spdlog::shutdown();
                      }});
#endif

  const int threadCounts[] = {1, 4, 16};
  // results[subject][threads] holds one result per repeat.
  std::vector<std::vector<std::vector<Result>>> results(subjects.size(), std::vector<std::vector<Result>>(3));
  int run = 0;
  for (int r = 0; r < repeats; ++r)
    for (size_t t = 0; t < 3; ++t)
      for (size_t s = 0; s < subjects.size(); ++s) {
        const fs::path folder = dir / ("run" + std::to_string(run++));
        fs::create_directories(folder);
        results[s][t].push_back(Run(subjects[s], folder, threadCounts[t], lines));
        fs::remove_all(folder);
      }
  fs::remove_all(dir);

  std::printf("%d runs of %d lines each, medians\n", repeats, lines);
  std::printf("%-24s %8s %14s %12s %12s %16s\n", "logger", "threads", "lines/s", "median us", "p99 us",
              "lines written");
  bool lost = false;
  for (size_t s = 0; s < subjects.size(); ++s)
    for (size_t t = 0; t < 3; ++t) {
      std::vector<double> rate, median, p99;
      size_t logged = 0;
      size_t fewest = SIZE_MAX;
      for (const Result& x : results[s][t]) {
        rate.push_back(x.linesPerSecond);
        median.push_back(x.medianUs);
        p99.push_back(x.p99Us);
        logged = x.logged;
        fewest = std::min(fewest, x.written);
      }
      lost = lost || fewest != logged;
      // The fewest lines any run left in its files, of the lines it logged.
      const std::string written =
          std::to_string(fewest) + (fewest == logged ? "" : " of " + std::to_string(logged));
      std::printf("%-24s %8d %14.0f %12.2f %12.2f %16s\n", subjects[s].name, threadCounts[t], Median(rate),
                  Median(median), Median(p99), written.c_str());
    }
  if (lost) std::printf("some runs lost lines\n");
  return 0;
}
