// The time from a delivery to its title command at the host, with the
// sender thread: one document at a time (idle), and from 8 host threads
// delivering together at three quarters of what the sender takes in a
// second, at log level 0 and 256. Each delivery carries its number in the
// order's name, which the title command's record repeats, so every command
// is matched with its own delivery whatever order the threads deliver in.
//
//   delivery_latency_bench [--docs N] [--threads T] [--load F] [--module PATH] [--shift DIR]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchPaths.h"
#include "bench/ModuleSession.h"
#include "bench/ShiftDocuments.h"
#include "host/lib/ModuleStart.h"
#include "host/lib/SubstituteHost.h"
#include "platform/thread.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kWaitLimit = std::chrono::minutes(10);
constexpr char16_t kNamed[] = u"orderName=\"";
constexpr char kMark[] = " #";

struct Options {
  std::string module = ORBVIDT_BENCH_MODULE;
  std::string shift = ORBVIDT_BENCH_SHIFT;
  size_t docs = 2000;
  int threads = 8;
  double load = 0.75;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr,
               "%s\nusage: delivery_latency_bench [--docs N] [--threads T] [--load F] [--module PATH] "
               "[--shift DIR]\n",
               problem.c_str());
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) Usage(arg + " needs a value");
    const std::string value = argv[++i];
    try {
      if (arg == "--module")
        o.module = value;
      else if (arg == "--shift")
        o.shift = value;
      else if (arg == "--docs")
        o.docs = std::stoul(value);
      else if (arg == "--threads")
        o.threads = std::stoi(value);
      else if (arg == "--load")
        o.load = std::stod(value);
      else
        Usage("unknown option " + arg);
    } catch (const std::logic_error&) {
      Usage("bad value for " + arg);
    }
  }
  if (o.docs == 0 || o.threads < 1 || o.load <= 0) Usage("nothing to measure");
  return o;
}

// The shift's deliveries that name an order, the place where the name's
// closing quote stands in each.
struct Named {
  std::u16string delivery;
  size_t nameEnd;
};

std::vector<Named> NamedDeliveries(const std::string& folder) {
  std::vector<Named> out;
  for (const bench::ShiftDocument& d : bench::ReadShift(folder)) {
    const size_t at = d.delivery.find(kNamed);
    if (at == std::u16string::npos) continue;
    const size_t end = d.delivery.find(u'"', at + std::size(kNamed) - 1);
    if (end != std::u16string::npos) out.push_back({d.delivery, end});
  }
  if (out.empty()) throw std::runtime_error("no delivery of " + folder + " names an order");
  return out;
}

std::u16string Numbered(const Named& named, size_t number) {
  std::u16string text = named.delivery;
  std::u16string mark;
  for (const char c : kMark + std::to_string(number)) mark += static_cast<char16_t>(c);
  text.insert(named.nameEnd, mark);
  return text;
}

// The number a title command's record carries: the first " #digits" in it.
long NumberIn(const std::string& query) {
  for (size_t at = query.find(kMark); at != std::string::npos; at = query.find(kMark, at + 1)) {
    const char* digits = query.c_str() + at + 2;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    if (end != digits) return number;
  }
  return -1;
}

// One started module at the substitute host, its commands' arrival times
// kept by number.
class Run {
 public:
  Run(const Options& o, int32_t logLevel, size_t docs) : delivered_(docs), arrived_(docs) {
    logFile_ =
        (fs::temp_directory_path() / ("delivery_latency_" + std::to_string(logLevel) + ".log")).string();
    std::error_code ec;
    fs::remove(logFile_, ec);
    host_.KeepQueries(false);
    host_.SetQueryHandler([this](const std::string& query) {
      const long number = NumberIn(query);
      if (number >= 0 && static_cast<size_t>(number) < arrived_.size())
        arrived_[static_cast<size_t>(number)] = Clock::now();
      ++recorded_;
      return std::string();
    });
    host::ConfigureService(host_, {.testMode = false, .logLevel = logLevel, .logFile = logFile_});
    session_ = std::make_unique<bench::ModuleSession>(o.module, host_.Services());
  }
  ~Run() {
    session_.reset();
    std::error_code ec;
    fs::remove(logFile_, ec);
  }

  void Deliver(const std::u16string& text, size_t number) {
    delivered_[number] = Clock::now();
    session_->Deliver(text);
  }
  // The host counts a query before its handler runs: wait for the handler.
  void WaitFor(size_t count) {
    const auto limit = Clock::now() + kWaitLimit;
    while (recorded_.load() < count) {
      if (Clock::now() > limit) throw std::runtime_error("the commands did not all arrive");
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
  // Milliseconds from delivery to command of numbers [first, last).
  std::vector<double> Latencies(size_t first, size_t last) const {
    std::vector<double> ms;
    for (size_t i = first; i < last; ++i)
      ms.push_back(std::chrono::duration<double, std::milli>(arrived_[i] - delivered_[i]).count());
    std::sort(ms.begin(), ms.end());
    return ms;
  }
  Clock::time_point Arrived(size_t number) const { return arrived_[number]; }
  Clock::time_point Delivered(size_t number) const { return delivered_[number]; }

 private:
  host::SubstituteHost host_;
  std::string logFile_;
  std::vector<Clock::time_point> delivered_;
  std::vector<Clock::time_point> arrived_;
  std::atomic<size_t> recorded_{0};
  std::unique_ptr<bench::ModuleSession> session_;
};

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
  return sorted[at];
}

void Measure(const Options& o, const std::vector<Named>& shift, int32_t logLevel) {
  const size_t idle = std::min<size_t>(o.docs / 4, 200);
  const size_t burst = o.docs / 4;
  const size_t loaded = o.docs;
  Run run(o, logLevel, idle + burst + loaded);
  size_t next = 0;

  // Idle: each document alone with the sender.
  for (size_t i = 0; i < idle; ++i, ++next) {
    run.Deliver(Numbered(shift[next % shift.size()], next), next);
    run.WaitFor(next + 1);
  }
  const std::vector<double> alone = run.Latencies(0, idle);

  // Capacity: a burst queued at once, taken as fast as the sender can.
  const size_t burstFirst = next;
  for (size_t i = 0; i < burst; ++i, ++next) run.Deliver(Numbered(shift[next % shift.size()], next), next);
  run.WaitFor(next);
  const double seconds =
      std::chrono::duration<double>(run.Arrived(next - 1) - run.Delivered(burstFirst)).count();
  const double capacity = static_cast<double>(burst) / seconds;

  // Load: every thread delivers its share at an even pace.
  const double perThread = capacity * o.load / o.threads;
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / perThread));
  const size_t loadedFirst = next;
  std::vector<std::unique_ptr<platform::Thread>> threads;
  const auto start = Clock::now();
  for (int t = 0; t < o.threads; ++t) {
    threads.push_back(std::make_unique<platform::Thread>([&, t] {
      auto due = start + interval * t / o.threads;
      for (size_t n = loadedFirst + static_cast<size_t>(t); n < loadedFirst + loaded;
           n += static_cast<size_t>(o.threads)) {
        std::this_thread::sleep_until(due);
        run.Deliver(Numbered(shift[n % shift.size()], n), n);
        due += interval;
      }
    }));
  }
  for (auto& t : threads) t->Join();
  run.WaitFor(loadedFirst + loaded);
  const std::vector<double> underLoad = run.Latencies(loadedFirst, loadedFirst + loaded);

  std::printf("| %d | %.0f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", logLevel, capacity,
              Percentile(alone, 0.5), Percentile(alone, 0.99), Percentile(underLoad, 0.5),
              Percentile(underLoad, 0.99), underLoad.empty() ? 0.0 : underLoad.back());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  try {
    const std::vector<Named> shift = NamedDeliveries(o.shift);
    std::printf(
        "sender thread; %zu documents under load from %d host threads at %.0f %% of the sender's rate\n\n",
        o.docs, o.threads, o.load * 100);
    std::printf(
        "| log level | sender docs/s | idle median ms | idle p99 ms | loaded median ms | loaded p99 ms | "
        "loaded max ms |\n|---|---|---|---|---|---|---|\n");
    for (const int32_t level : {0, 256}) Measure(o, shift, level);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "delivery_latency_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
