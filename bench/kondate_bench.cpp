// Opening a menu plan of the demo kitchen into the working table (its three files, and
// every row computed from the food table), saving it (its four files and the journal
// that makes them one set), drawing its page in the editor, printing its sheet as a
// printer job, and listing the plans of the month.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/demo_kitchen.h"
#include "common/kondatelist.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "platform/testhost.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

// The demo kitchen with its names, losses and diner categories loaded, and a plan named.
class PlanKitchen : public DemoKitchen {
 public:
  PlanKitchen() {
    initsketa();
    exsonmoload();
    int umax = 0;
    ukansanload(uchiwakekansan, umax);
    ukomokumax = static_cast<int16_t>(umax);
    kondatename = "HS261002";
  }
};

void BM_OpenPlan(benchmark::State& state) {
  PlanKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  for (auto _ : state) {
    if (r.load_kondate() != Loaded::Ok) std::abort();
    r.total();
  }
  state.counters["rows"] = hyo.shokuhinbangomax;
}

void BM_SavePlan(benchmark::State& state) {
  PlanKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  if (r.load_kondate() != Loaded::Ok) std::abort();
  r.total();
  for (auto _ : state) {
    if (!r.kondate_save()) std::abort();
  }
}

void BM_PrintSheet(benchmark::State& state) {
  PlanKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  if (r.load_kondate() != Loaded::Ok) std::abort();
  r.total();
  ninzu = ninzu_of(uchiwakesu, uchiwakekansan, ukomokumax);
  orgninzu = static_cast<int16_t>(orgninzu_of(uchiwakesu, ukomokumax));
  for (auto _ : state) r.pdisp("%18s %5.1lf", 1);
}

void BM_DrawPage(benchmark::State& state) {
  PlanKitchen kitchen;
  pc::test::TestHost host;
  Ryo r;
  if (r.load_kondate() != Loaded::Ok) std::abort();
  r.total();
  WINopen(&ryori_window, 1, 1, 80, 25, kWinCurved, 7, 4);
  PageFiles files;
  for (auto _ : state) r.sdisp({18, "5.1"}, 0, 22, 0, 6, files);
  WINclose(&ryori_window);
}

void BM_ListPlans(benchmark::State& state) {
  PlanKitchen kitchen;
  size_t plans = 0;
  for (auto _ : state) plans = plan_names("data\\KONDATE\\*.KDT", ".KDT").size();
  state.counters["plans"] = static_cast<double>(plans);
}

BENCHMARK(BM_OpenPlan);
BENCHMARK(BM_SavePlan);
BENCHMARK(BM_DrawPage);
BENCHMARK(BM_PrintSheet);
BENCHMARK(BM_ListPlans);

}  // namespace

BENCHMARK_MAIN();
