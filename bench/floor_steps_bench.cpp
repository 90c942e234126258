// The floor's single steps for one document of each kind the shift holds:
// parsing the order document, parsing and compiling a completed stylesheet,
// transforming, serializing. Shows where the floor itself spends its time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/Floor.h"
#include "bench/ShiftDocuments.h"

#ifndef ORBVIDT_BENCH_SHIFT
// Used when the build names no folder; the path is relative to the working directory.
#define ORBVIDT_BENCH_SHIFT "examples/shift"
#endif

namespace {

// Picks the document that the benchmarks share. The constructor body runs after shift and floor
// are initialized, so it can use both.
struct Fixture {
  std::vector<bench::ShiftDocument> shift = bench::ReadShift(ORBVIDT_BENCH_SHIFT);
  bench::Floor floor;
  // The largest document of the shift with its predecessor attached.
  std::string order;
  int32_t situation = 0;
  Fixture() {
    // Starts at 1 because index 0 has no predecessor, and runs up to shift.size() so that document
    // 0 takes part too, with the last one attached. For 3 documents the indexes 1, 2, 3 stand for
    // documents 1, 2, 0.
    for (size_t i = 1; i <= shift.size(); ++i) {
      std::string text = bench::AttachedOrder(shift, i);
      if (text.size() > order.size() &&
          floor.Completed("MODE_" + std::to_string(shift[i % shift.size()].situation))) {
        order = std::move(text);
        situation = shift[i % shift.size()].situation;
      }
    }
  }
  // Completed returns null for a missing stylesheet, so this relies on the constructor having
  // found a situation that has one, and on the module having ZAV_BK.
  const std::string& Style(bool zav) const {
    return *floor.Completed(zav ? "ZAV_BK" : "MODE_" + std::to_string(situation));
  }
};

// Built on the first call, which each benchmark makes before its loop, so the setup is not timed.
const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

struct DocFree {
  void operator()(void* d) const { bench::FloorSteps::FreeDocument(d); }
};
struct StyleFree {
  void operator()(void* s) const { bench::FloorSteps::FreeStylesheet(s); }
};

void ParseDocument(benchmark::State& state) {
  const Fixture& f = TheFixture();
  // Freeing is part of the measured time; without it, memory would grow with every iteration.
  for (auto _ : state) bench::FloorSteps::FreeDocument(bench::FloorSteps::ParseDocument(f.order));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.order.size()));
}

void ParseAndCompile(benchmark::State& state) {
  const std::string& style = TheFixture().Style(state.range(0) != 0);
  for (auto _ : state) bench::FloorSteps::FreeStylesheet(bench::FloorSteps::ParseAndCompile(style));
}

// Stylesheet and input are made once, outside the loop, so the time covers the transformation and
// the freeing of its result.
void Transform(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::unique_ptr<void, StyleFree> style(bench::FloorSteps::ParseAndCompile(f.Style(state.range(0) != 0)));
  std::unique_ptr<void, DocFree> input(bench::FloorSteps::ParseDocument(f.order));
  for (auto _ : state)
    bench::FloorSteps::FreeDocument(bench::FloorSteps::Transform(style.get(), input.get()));
}

void Serialize(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::unique_ptr<void, StyleFree> style(bench::FloorSteps::ParseAndCompile(f.Style(state.range(0) != 0)));
  std::unique_ptr<void, DocFree> input(bench::FloorSteps::ParseDocument(f.order));
  std::unique_ptr<void, DocFree> result(bench::FloorSteps::Transform(style.get(), input.get()));
  // Serializes the same result again and again; DoNotOptimize keeps the unused length from being
  // optimized away.
  for (auto _ : state) benchmark::DoNotOptimize(bench::FloorSteps::Serialize(result.get(), style.get()));
}

// The whole to set the single steps against: one parse of the order, then compile, transform and
// serialize for both stylesheets.
void WholeDocument(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.floor.Process(f.order, f.situation));
}

}  // namespace

// Argument 0: the situation stylesheet; 1: ZAV_BK.
BENCHMARK(ParseDocument);
BENCHMARK(ParseAndCompile)->Arg(0)->Arg(1);
BENCHMARK(Transform)->Arg(0)->Arg(1);
BENCHMARK(Serialize)->Arg(0)->Arg(1);
BENCHMARK(WholeDocument);
BENCHMARK_MAIN();
