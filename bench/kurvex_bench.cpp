// The graph program on the demo kitchen's month of plans: listing and reading the plans'
// .CMR files into a chart, drawing its first page, and making its SVG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "bench/big_kitchen.h"
#include "bench/demo_kitchen.h"
#include "common/cmrname.h"
#include "kurvex/gamen.h"
#include "kurvex/kurvex.h"
#include "kurvex/svg.h"
#include "platform/dosfile.h"
#include "platform/testhost.h"

namespace {

// The demo kitchen with a selection of its month.
class GraphKitchen : public DemoKitchen {
 public:
  GraphKitchen() { std::ofstream("data/GRAPHFLG.TMP", std::ios::binary) << "??2610*\r\n"; }
};

// A month of 92 plans of 59 rows, with the same selection.
class BigGraphKitchen : public BigKitchen {
 public:
  BigGraphKitchen() { std::ofstream("data/GRAPHFLG.TMP", std::ios::binary) << "??2610*\r\n"; }
};

Gurafu loaded() {
  Gurafu g;
  bool fatal = false;
  if (!load_gurafu(g, fatal)) std::abort();
  return g;
}

void BM_LoadMonthOfPlans(benchmark::State& state) {
  GraphKitchen kitchen;
  pc::test::TestHost host;
  for (auto _ : state) benchmark::DoNotOptimize(loaded());
  state.counters["plans"] = cmrcount();
}

void BM_LoadMonthOf92Plans(benchmark::State& state) {
  BigGraphKitchen kitchen;
  pc::test::TestHost host;
  for (auto _ : state) benchmark::DoNotOptimize(loaded());
  state.counters["plans"] = cmrcount();
}

void BM_DrawPage(benchmark::State& state) {
  GraphKitchen kitchen;
  pc::test::TestHost host;
  const Gurafu g = loaded();
  for (auto _ : state) draw_gamen(g, 0, "SVG:print/graph.svg");
}

void BM_SvgText(benchmark::State& state) {
  GraphKitchen kitchen;
  pc::test::TestHost host;
  const Gurafu g = loaded();
  for (auto _ : state) benchmark::DoNotOptimize(svg_text(g));
}

// The text lines of a data file as every reader takes them: 2,000 lines of a plan's row
// length, CR LF after each, read in pieces of 256 bytes.
void BM_TextLines(benchmark::State& state) {
  GraphKitchen kitchen;
  {
    std::ofstream out("data/LINES.TXT", std::ios::binary);
    for (int i = 0; i < 2000; ++i) out << "\x83\x4A\x83\x8D\x83\x8A\x81\x5B " << i << ",12.5,3.25,0.8,140\r\n";
  }
  char piece[256];
  for (auto _ : state) {
    pc::File f;
    if (!f.open("data\\LINES.TXT", "r")) std::abort();
    size_t lines = 0;
    while (f.get_piece(piece, sizeof piece) > 0) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}

BENCHMARK(BM_LoadMonthOfPlans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMonthOf92Plans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SvgText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
