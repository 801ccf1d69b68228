// The food search over a full food table: every search reads FNAME40.DAT afresh. Its
// yardstick is reading the whole file into memory in the same process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/env.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/testhost.h"
#include "zorv/kensaku.h"

namespace {

constexpr int kFoods = 32000;

// A data directory with kFoods names in a temporary folder, made current.
class Kitchen {
 public:
  Kitchen() {
    char tmpl[] = "/tmp/kensaku-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("DATA.ENV", std::ios::binary) << "\r\n";
    std::ofstream names("FNAME40.DAT", std::ios::binary);
    for (int n = 1; n <= kFoods; ++n) names << name40(("食品" + std::to_string(n)).c_str()).c_str() << "\r\n";
  }
  ~Kitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

void BM_ReadWholeFile(benchmark::State& state) {
  Kitchen kitchen;
  size_t bytes = 0;
  for (auto _ : state) {
    pc::File f;
    f.open("FNAME40.DAT", "rb");
    std::string all(static_cast<size_t>(pc::file_size("FNAME40.DAT")), '\0');
    bytes = f.read(all.data(), all.size());
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void search(benchmark::State& state, const char* moji) {
  Kitchen kitchen;
  pc::test::TestHost host;
  initenv();
  int matches = 0;
  for (auto _ : state) matches = kensakudisp(moji, "FNAME40.DAT", 35, 1, 1);
  state.counters["matches"] = matches;
}

// A rare piece: the whole file is read and nearly nothing listed.
void BM_SearchRare(benchmark::State& state) { search(state, "31999"); }
// A piece no name holds.
void BM_SearchNothing(benchmark::State& state) { search(state, "xyz"); }
// A piece every name holds: the list fills up to its 1000 entries and reading stops.
void BM_SearchEverything(benchmark::State& state) { search(state, "食品"); }

BENCHMARK(BM_ReadWholeFile);
BENCHMARK(BM_SearchRare);
BENCHMARK(BM_SearchNothing);
BENCHMARK(BM_SearchEverything);

}  // namespace

BENCHMARK_MAIN();
