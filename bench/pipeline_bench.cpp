// Documents per second through the module, from the delivery to the title
// command at the substitute host, beside the floor that libxslt sets for the
// same two transformations of the same documents in the same process; and,
// with --memory, the process's memory over a long run of documents.
//
//   pipeline_bench [--docs N] [--repeat R] [--only ROW] [--module PATH] [--shift DIR]
//   pipeline_bench --memory [--docs N] [--log-level L] [--test-mode]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchPaths.h"
#include "bench/Floor.h"
#include "bench/ModuleSession.h"
#include "bench/ShiftDocuments.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/SubstituteHost.h"
#include "platform/process_memory.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kWaitLimit = std::chrono::minutes(30);
// Documents ahead of the sender in the memory run: a queue that grew without
// bound would be counted as the module's memory.
constexpr uint64_t kInFlight = 32;

struct Options {
  std::string module = ORBVIDT_BENCH_MODULE;
  std::string shift = ORBVIDT_BENCH_SHIFT;
  size_t docs = 0;  // 0: the mode's default
  int repeat = 3;
  bool memory = false;
  int32_t logLevel = 256;
  bool testMode = false;
  std::string only;  // one row of the table alone (for a profiler): floor, roundtrips, test0, sender0,
                     // test256, sender256
};

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "%s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: pipeline_bench [--docs N] [--repeat R] [--only "
               "floor|roundtrips|test0|sender0|test256|sender256]\n"
               "                      [--module PATH] [--shift DIR]\n"
               "       pipeline_bench --memory [--docs N] [--log-level L] [--test-mode] [--module PATH] "
               "[--shift DIR]\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      return argv[++i];
    };
    try {
      if (arg == "--module")
        o.module = value();
      else if (arg == "--shift")
        o.shift = value();
      else if (arg == "--docs")
        o.docs = std::stoul(value());
      else if (arg == "--repeat")
        o.repeat = std::max(1, std::stoi(value()));
      else if (arg == "--memory")
        o.memory = true;
      else if (arg == "--log-level")
        o.logLevel = std::stoi(value());
      else if (arg == "--test-mode")
        o.testMode = true;
      else if (arg == "--only")
        o.only = value();
      else
        Usage("unknown option " + arg);
    } catch (const std::logic_error&) {
      Usage("bad value for " + arg);
    }
  }
  if (o.docs == 0) o.docs = o.memory ? 100000 : 2000;
  return o;
}

// A folder for the module's log files, removed when the run ends.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::random_device random;
    path = fs::temp_directory_path() / ("orbvidt-pipeline-bench-" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

struct Mode {
  const char* name;
  const char* key;  // for --only
  bool testMode;
  int32_t logLevel;
};

// Seconds for `docs` documents through the module, after one pass over the
// shift that warms it up (COMMON read, the log file open, caches filled).
void Configure(host::SubstituteHost& services, bool testMode, int32_t logLevel, const fs::path& logFile) {
  host::ConfigureService(services, {.testMode = testMode, .logLevel = logLevel, .logFile = logFile.string()});
}

double TimePipeline(const Options& o, const Mode& mode, const std::vector<bench::ShiftDocument>& shift,
                    const fs::path& logFile) {
  host::SubstituteHost services;
  Configure(services, mode.testMode, mode.logLevel, logFile);
  // Counted, not kept: copying every command would be the host's work, not
  // the module's.
  services.KeepQueries(false);
  bench::ModuleSession session(o.module, services.Services());

  const size_t warm = shift.size();
  for (size_t i = 0; i < warm; ++i) session.Deliver(shift[i].delivery);
  if (!services.WaitForQueries(warm, kWaitLimit)) throw std::runtime_error("the warm-up did not complete");

  const auto start = Clock::now();
  for (size_t i = 0; i < o.docs; ++i) session.Deliver(shift[(warm + i) % shift.size()].delivery);
  if (!services.WaitForQueries(warm + o.docs, kWaitLimit))
    throw std::runtime_error("title commands are missing");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (services.QueryCount() != warm + o.docs) throw std::runtime_error("more title commands than documents");
  return seconds;
}

// Seconds for the same documents, each with its predecessor attached, done
// directly with libxslt; with roundTrips, also with the round trips that
// the module's design adds.
double TimeFloor(const Options& o, const bench::Floor& floor, const std::vector<std::string>& attached,
                 const std::vector<bench::ShiftDocument>& shift, bool roundTrips) {
  auto process = [&](size_t index) {
    const std::string& text = attached[index % attached.size()];
    const int32_t situation = shift[index % shift.size()].situation;
    return roundTrips ? floor.ProcessWithRoundTrips(text, situation) : floor.Process(text, situation);
  };
  const size_t warm = shift.size();
  size_t bytes = 0;
  for (size_t i = 0; i < warm; ++i) bytes += process(i);
  const auto start = Clock::now();
  for (size_t i = 0; i < o.docs; ++i) bytes += process(warm + i);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (bytes == 0) throw std::runtime_error("the floor produced nothing");
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Throughput(const Options& o) {
  const std::vector<bench::ShiftDocument> shift = bench::ReadShift(o.shift);
  // The stream cycles through the shift, so after the first pass document i
  // always follows document i - 1 (cyclically): attached[i] is what the
  // stylesheets read for it in every timed document.
  std::vector<std::string> attached;
  for (size_t i = 0; i < shift.size(); ++i) attached.push_back(bench::AttachedOrder(shift, shift.size() + i));
  const bench::Floor floor;
  const std::vector<Mode> modes = {{"test mode", "test0", true, 0},
                                   {"sender thread", "sender0", false, 0},
                                   {"test mode", "test256", true, 256},
                                   {"sender thread", "sender256", false, 256}};
  if (!o.only.empty() && o.only != "floor" && o.only != "roundtrips" &&
      std::none_of(modes.begin(), modes.end(), [&](const Mode& m) { return o.only == m.key; })) {
    Usage("unknown row " + o.only);
  }
  auto wanted = [&](const char* key) { return o.only.empty() || o.only == key; };

  ScratchDir scratch;
  std::vector<double> floorRuns;
  std::vector<double> roundTripRuns;
  std::vector<std::vector<double>> modeRuns(modes.size());
  for (int r = 0; r < o.repeat; ++r) {
    if (wanted("floor")) floorRuns.push_back(TimeFloor(o, floor, attached, shift, false));
    if (wanted("roundtrips")) roundTripRuns.push_back(TimeFloor(o, floor, attached, shift, true));
    for (size_t m = 0; m < modes.size(); ++m) {
      if (!wanted(modes[m].key)) continue;
      const fs::path log =
          scratch.path / ("run" + std::to_string(r) + "_" + std::to_string(m)) / "orbvidt.log";
      modeRuns[m].push_back(TimePipeline(o, modes[m], shift, log));
    }
  }

  // A ratio is the median of each repetition's own ratio: the rows of one
  // repetition run back to back, so a machine that slows down for a while
  // slows them alike.
  auto pairedRatio = [&](const std::vector<double>& runs, const std::vector<double>& base) -> std::string {
    if (runs.empty() || base.size() != runs.size()) return "-";
    std::vector<double> ratios;
    for (size_t r = 0; r < runs.size(); ++r) ratios.push_back(runs[r] / base[r]);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", Median(ratios));
    return text;
  };
  std::printf("%zu documents per run (a shift of %zu deliveries, cycled), median of %d runs\n", o.docs,
              shift.size(), o.repeat);
  std::printf("%-28s %9s %12s %10s %15s %15s\n", "pipeline", "log level", "documents/s", "us/doc",
              "pipeline/floor", "/ round trips");
  auto row = [&](const char* name, const char* level, const std::vector<double>& runs) {
    const double seconds = Median(runs);
    std::printf("%-28s %9s %12.0f %10.1f %15s %15s\n", name, level, static_cast<double>(o.docs) / seconds,
                seconds * 1e6 / static_cast<double>(o.docs), pairedRatio(runs, floorRuns).c_str(),
                pairedRatio(runs, roundTripRuns).c_str());
  };
  if (!floorRuns.empty()) row("floor (libxslt directly)", "-", floorRuns);
  if (!roundTripRuns.empty()) row("floor + round trips", "-", roundTripRuns);
  for (size_t m = 0; m < modes.size(); ++m) {
    if (!modeRuns[m].empty()) row(modes[m].name, std::to_string(modes[m].logLevel).c_str(), modeRuns[m]);
  }
  return 0;
}

void PrintSample(uint64_t docs, const platform::ProcessMemory& s, const platform::ProcessMemory& base) {
  std::printf("%12llu %12lld %12lld %14lld %14lld\n", static_cast<unsigned long long>(docs),
              static_cast<long long>(s.residentKiB), static_cast<long long>(s.peakKiB),
              static_cast<long long>(s.heapBytes), static_cast<long long>(s.heapBytes - base.heapBytes));
}

int Memory(const Options& o) {
  const std::vector<bench::ShiftDocument> shift = bench::ReadShift(o.shift);
  ScratchDir scratch;
  const platform::ProcessMemory atStart = platform::SampleProcessMemory();
  // The host counts and checks every title command but keeps none, so its own
  // memory stays flat however many documents pass.
  host::SubstituteHost services;
  Configure(services, o.testMode, o.logLevel, scratch.path / "orbvidt.log");
  services.KeepQueries(false);
  std::atomic<uint64_t> malformed{0};
  services.SetQueryHandler([&malformed](const std::string& query) {
    if (query.find("<ORBVIDEO_SEND_TITLE>") == std::string::npos ||
        query.find("<ORBVIDEO_ZAV_TITLE>") == std::string::npos)
      ++malformed;
    return std::string();
  });
  platform::ProcessMemory base;
  {
    bench::ModuleSession session(o.module, services.Services());
    // Growth is counted from the end of a warm-up long enough for the log to
    // rotate and every cache to fill.
    const uint64_t warm = std::min<uint64_t>(5000, o.docs / 10);
    const uint64_t total = warm + o.docs;
    const uint64_t every = std::max<uint64_t>(1, o.docs / 10);
    // The allocator's per-thread caches hold freed blocks that it still
    // counts as handed out, some 100 KB that come and go; with them off
    // (GLIBC_TUNABLES=glibc.malloc.tcache_count=0) the heap figure is exact.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("%s at log level %d: %llu documents after %llu to warm up; allocator tunables: %s\n",
                o.testMode ? "test mode" : "sender thread", o.logLevel,
                static_cast<unsigned long long>(o.docs), static_cast<unsigned long long>(warm),
                tunables ? tunables : "none");
    std::printf("%12s %12s %12s %14s %14s\n", "documents", "RSS KiB", "peak KiB", "heap bytes",
                "heap growth");
    for (uint64_t i = 0; i < total; ++i) {
      if (i >= kInFlight && !services.WaitForQueries(i - kInFlight, kWaitLimit)) {
        throw std::runtime_error("the sender stopped sending");
      }
      if (i == warm) {
        if (!services.WaitForQueries(i, kWaitLimit)) throw std::runtime_error("the sender stopped sending");
        base = platform::SampleProcessMemory();
        PrintSample(0, base, base);
      } else if (i > warm && (i - warm) % every == 0) {
        if (!services.WaitForQueries(i, kWaitLimit)) throw std::runtime_error("the sender stopped sending");
        PrintSample(i - warm, platform::SampleProcessMemory(), base);
      }
      session.Deliver(shift[i % shift.size()].delivery);
    }
    if (!services.WaitForQueries(total, kWaitLimit)) throw std::runtime_error("title commands are missing");
    const platform::ProcessMemory end = platform::SampleProcessMemory();
    PrintSample(o.docs, end, base);
    std::printf(
        "growth over %llu documents: RSS %+lld KiB, heap %+lld bytes; peak RSS %lld KiB (%lld KiB before "
        "the module was loaded)\n",
        static_cast<unsigned long long>(o.docs), static_cast<long long>(end.residentKiB - base.residentKiB),
        static_cast<long long>(end.heapBytes - base.heapBytes), static_cast<long long>(end.peakKiB),
        static_cast<long long>(atStart.residentKiB));
  }
  if (malformed.load() != 0) {
    std::fprintf(stderr, "%llu title commands lacked a title element\n",
                 static_cast<unsigned long long>(malformed.load()));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows when the output is a file
  const Options o = Parse(argc, argv);
  try {
    return o.memory ? Memory(o) : Throughput(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pipeline_bench: %s\n", e.what());
    return 1;
  }
}
