// The graph program on the demo kitchen's month of plans: listing and reading the plans'
// .CMR files into a chart, drawing its first page, and making its SVG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/cmrname.h"
#include "common/env.h"
#include "kurvex/gamen.h"
#include "kurvex/kurvex.h"
#include "kurvex/svg.h"
#include "platform/testhost.h"

namespace {

// The demo kitchen in a temporary folder, made current, with a selection of its month.
class DemoKitchen {
 public:
  DemoKitchen() {
    char tmpl[] = "/tmp/kurvex-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("DATA.ENV", std::ios::binary) << "data\\\r\n";
    const std::string command = std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo data";
    if (std::system(command.c_str()) != 0) std::abort();
    std::ofstream("data/GRAPHFLG.TMP", std::ios::binary) << "??2610*\r\n";
    ev = Env();
    initenv();
  }
  ~DemoKitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

Gurafu loaded() {
  Gurafu g;
  bool fatal = false;
  if (!load_gurafu(g, fatal)) std::abort();
  return g;
}

void BM_LoadMonthOfPlans(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  for (auto _ : state) benchmark::DoNotOptimize(loaded());
  state.counters["plans"] = cmrcount();
}

void BM_DrawPage(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  const Gurafu g = loaded();
  for (auto _ : state) draw_gamen(g, 0, "SVG:print/graph.svg");
}

void BM_SvgText(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  const Gurafu g = loaded();
  for (auto _ : state) benchmark::DoNotOptimize(svg_text(g));
}

BENCHMARK(BM_LoadMonthOfPlans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SvgText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
