// Opening a menu plan of the demo kitchen into the working table (its three files, and
// every row computed from the food table), and printing its sheet as a printer job.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/env.h"
#include "common/menu.h"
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

BENCHMARK(BM_OpenPlan);
BENCHMARK(BM_PrintSheet);

}  // namespace

BENCHMARK_MAIN();
