// The monthly average over a month of 92 plans: from the typed month to the printer job
// (月平均), and to the files handed to the graph program (月グラフ), beside reading the
// plans' .CMR files as cat would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/big_kitchen_files.h"
#include "common/eiyoso.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "platform/testhost.h"
#include "zorvut/heikin.h"

namespace {

// The command on the month typed and Return to leave; aborts unless it returned.
void month(pc::test::TestHost& host, int flag) {
  host.feed(pc::test::Keys().text("2610\r\r"));
  const pc::test::RunResult r = pc::test::run([&] { tukiheikin(flag); });
  if (r.dry || r.ended) std::abort();
}

void BM_MonthlyAverageToTheJob(benchmark::State& state) {
  BigKitchen kitchen;
  pc::test::TestHost host;
  maketoday(host.clock);
  tinit();
  initsketa();
  for (auto _ : state) {
    month(host, 0);
    state.PauseTiming();
    std::filesystem::remove_all(pc::kPrintFolder);
    state.ResumeTiming();
  }
}

void BM_MonthlyAverageToTheGraph(benchmark::State& state) {
  BigKitchen kitchen;
  pc::test::TestHost host;
  maketoday(host.clock);
  tinit();
  initsketa();
  for (auto _ : state) month(host, 1);
}

void BM_CatOfTheCmr(benchmark::State& state) {
  BigKitchen kitchen;
  const std::vector<std::string> files = big_kitchen_plan_files({".CMR"});
  for (auto _ : state) read_through(files);
  state.counters["files"] = static_cast<double>(files.size());
}

BENCHMARK(BM_MonthlyAverageToTheJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyAverageToTheGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatOfTheCmr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
