// Time per document against the size of the order: orders of 10 to 8000
// lines whose change logs hold as many records, each document carrying the
// one before (the same order, its change log as long) in PrevXML. Through
// the module in test mode at log level 0, from the delivery to the title
// command at the substitute host, beside libxslt's floor with the design's
// round trips for the same texts.
//
//   order_size_bench [--sizes 10,100,1000,8000] [--seconds S] [--module PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchPaths.h"
#include "bench/Floor.h"
#include "bench/ModuleSession.h"
#include "bench/ShiftDocuments.h"
#include "host/lib/SubstituteHost.h"
#include "platform/codepage.h"
#include "support/generated_orders.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string module = ORBVIDT_BENCH_MODULE;
  std::vector<int> sizes = {10, 100, 1000, 8000};
  double seconds = 2;  // timed per size and per row, at least three documents
};

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr,
               "%s\nusage: order_size_bench [--sizes 10,100,1000,8000] [--seconds S] [--module PATH]\n",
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
      if (arg == "--module") {
        o.module = value;
      } else if (arg == "--seconds") {
        o.seconds = std::stod(value);
      } else if (arg == "--sizes") {
        o.sizes.clear();
        for (size_t at = 0; at < value.size();) {
          const size_t comma = std::min(value.find(',', at), value.size());
          o.sizes.push_back(std::stoi(value.substr(at, comma - at)));
          at = comma + 1;
        }
      } else {
        Usage("unknown option " + arg);
      }
    } catch (const std::logic_error&) {
      Usage("bad value for " + arg);
    }
  }
  return o;
}

// Two documents of one order (situation 3), each the other's previous one:
// a quantity lowered, then a line deleted.
std::vector<std::string> OrderDocuments(int lines) {
  std::vector<std::string> documents;
  for (int version = 0; version < 2; ++version) {
    test_support::GeneratedOrder order;
    order.lines = lines;
    order.changes = lines;
    order.last = version == 0 ? test_support::LastChange::kLower : test_support::LastChange::kDeleteDish;
    order.lastLine = lines / 2 + 1;
    order.version = version;
    order.seq = version + 1;
    documents.push_back(test_support::GeneratedOrderDocument(order));
  }
  return documents;
}

// Runs `one(i)` for i = 0, 1, ... until `seconds` have passed and at least
// three times; seconds per call.
template <class One>
double PerCall(double seconds, One one) {
  const auto start = Clock::now();
  int calls = 0;
  double elapsed = 0;
  while (calls < 3 || elapsed < seconds) {
    one(calls++);
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return elapsed / calls;
}

double ModuleSecondsPerDocument(const Options& o, const std::vector<std::string>& documents) {
  host::SubstituteHost services;
  services.SetIntSysParameter("#SYS#CheckDBVersion", 89);
  services.SetIntSysParameter("#SYS#TestMode", 1);
  services.SetIntSetting(1, 0);
  services.KeepQueries(false);
  std::vector<std::u16string> deliveries;
  for (const std::string& d : documents)
    deliveries.push_back(platform::Utf8ToUtf16(test_support::GeneratedDelivery(d)));
  bench::ModuleSession session(o.module, services.Services());
  // The first document goes without a previous one.
  session.Deliver(deliveries[0]);
  size_t sent = 1;
  const double seconds = PerCall(o.seconds, [&](int i) {
    session.Deliver(deliveries[size_t(i + 1) % 2]);
    ++sent;
  });
  if (services.QueryCount() != sent) throw std::runtime_error("title commands are missing");
  return seconds;
}

double FloorSecondsPerDocument(const Options& o, const bench::Floor& floor,
                               const std::vector<std::string>& documents) {
  const std::string attached[] = {bench::AttachedText(&documents[0], documents[1]),
                                  bench::AttachedText(&documents[1], documents[0])};
  return PerCall(o.seconds, [&](int i) { floor.ProcessWithRoundTrips(attached[i % 2], 3); });
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const Options o = Parse(argc, argv);
  try {
    const bench::Floor floor;
    std::printf(
        "test mode, log level 0; situation 3, as many change records as lines, the previous document "
        "of the same size attached\n");
    std::printf("%8s %14s %12s %22s %16s %14s\n", "lines", "attached KB", "module ms",
                "floor + round trips ms", "/ round trips", "ms per line");
    for (int lines : o.sizes) {
      const std::vector<std::string> documents = OrderDocuments(lines);
      const size_t attached = bench::AttachedText(&documents[0], documents[1]).size();
      const double module = ModuleSecondsPerDocument(o, documents);
      const double floorSeconds = FloorSecondsPerDocument(o, floor, documents);
      std::printf("%8d %14.1f %12.2f %22.2f %16.2f %14.4f\n", lines, static_cast<double>(attached) / 1024,
                  module * 1e3, floorSeconds * 1e3, module / floorSeconds, module * 1e3 / lines);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "order_size_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
