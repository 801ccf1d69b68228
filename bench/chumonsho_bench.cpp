// The order lines of a month of 92 plans of 59 rows, appended to the shops' order-line
// files as 注文書作成 does after はい (every file made new), beside reading the files it
// reads (the plans' .NIN, .BAI and .KDT, CHUMON.DAT and 内訳.dat) as cat would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/big_kitchen_files.h"
#include "common/cmrname.h"
#include "platform/testhost.h"
#include "zorvut/chumonsakusei.h"

namespace {

void remove_order_files() {
  for (int i = 0; i < kMiseMax; ++i) std::filesystem::remove(pc::host_path(chu_path(i)));
}

void mark_all() {
  const std::vector<std::string> names = big_kitchen_plan_names();
  for (size_t i = 0; i < names.size(); ++i) {
    cmrname[i] = names[i];
    mark[i] = 1;
  }
  cmrmax = static_cast<int16_t>(names.size() - 1);
}

void BM_OrderLinesOfAMonth(benchmark::State& state) {
  BigKitchen kitchen;
  pc::test::TestHost host;
  for (auto _ : state) {
    state.PauseTiming();
    remove_order_files();
    mark_all();
    state.ResumeTiming();
    if (!chumonsho_out()) std::abort();
  }
  // The lines' count and a checksum of the files, to compare the files across changes.
  uint32_t fnv = 2166136261u;
  size_t bytes = 0;
  for (int i = 0; i < kMiseMax; ++i) {
    std::ifstream in(pc::host_path(chu_path(i)), std::ios::binary);
    for (char c; in.get(c); ++bytes) fnv = (fnv ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  state.counters["lines"] = static_cast<double>(bytes / kChumonSize);
  state.counters["fnv"] = fnv;
}

void BM_CatOfTheFiles(benchmark::State& state) {
  BigKitchen kitchen;
  std::vector<std::string> files = big_kitchen_plan_files({".NIN", ".BAI", ".KDT"});
  files.push_back("data/CHUMON.DAT");
  files.push_back(pc::host_path("data\\内訳.dat"));
  for (auto _ : state) read_through(files);
  state.counters["files"] = static_cast<double>(files.size());
}

BENCHMARK(BM_OrderLinesOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatOfTheFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
