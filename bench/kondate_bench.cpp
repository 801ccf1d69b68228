// Opening a menu plan of the demo kitchen into the working table (its three files, and
// every row computed from the food table), drawing its page in the editor, printing its
// sheet as a printer job, and listing the plans of the month.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/env.h"
#include "common/kondatelist.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "platform/testhost.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

// The demo kitchen in a temporary folder, made current.
class DemoKitchen {
 public:
  DemoKitchen() {
    char tmpl[] = "/tmp/kondate-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("DATA.ENV", std::ios::binary) << "data\\\r\n";
    const std::string command = std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo data";
    if (std::system(command.c_str()) != 0) std::abort();
    ev = Env();
    initenv();
    initsketa();
    exsonmoload();
    int umax = 0;
    ukansanload(uchiwakekansan, umax);
    ukomokumax = static_cast<int16_t>(umax);
    kondatename = "HS261002";
  }
  ~DemoKitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

void BM_OpenPlan(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  for (auto _ : state) {
    if (r.load_kondate() != Loaded::Ok) std::abort();
    r.total();
  }
  state.counters["rows"] = hyo.shokuhinbangomax;
}

void BM_PrintSheet(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  if (r.load_kondate() != Loaded::Ok) std::abort();
  r.total();
  ninzu = ninzu_of(uchiwakesu, uchiwakekansan, ukomokumax);
  orgninzu = static_cast<int16_t>(orgninzu_of(uchiwakesu, ukomokumax));
  for (auto _ : state) r.pdisp("%18s %5.1lf", 1);
}

void BM_DrawPage(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  if (r.load_kondate() != Loaded::Ok) std::abort();
  r.total();
  WINopen(&ryori_window, 1, 1, 80, 25, kWinCurved, 7, 4);
  for (auto _ : state) r.sdisp("%4d %18s %5.1lf", 0, 22, 0, 6);
  WINclose(&ryori_window);
}

void BM_ListPlans(benchmark::State& state) {
  DemoKitchen kitchen;
  size_t plans = 0;
  for (auto _ : state) plans = plan_names("data\\KONDATE\\*.KDT", ".KDT").size();
  state.counters["plans"] = static_cast<double>(plans);
}

BENCHMARK(BM_OpenPlan);
BENCHMARK(BM_DrawPage);
BENCHMARK(BM_PrintSheet);
BENCHMARK(BM_ListPlans);

}  // namespace

BENCHMARK_MAIN();
