// The 2020 food composition table: every row of its workbook read, the whole import into a
// new kitchen, and, for comparison, every part of the workbook only inflated (what unzip -p
// FILE >/dev/null does). The counters give the rows and cells delivered and the process's
// peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/batchhost.h"
#include "seibunhyo/jikkou.h"
#include "seibunhyo/torikomi.h"
#include "seibunhyo/xlsx.h"

namespace {

const std::string kTable2020 =
    std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx";

// The bytes of every part, inflated and dropped; false when the workbook cannot be opened.
bool inflate_every_part(const std::string& path, int64_t& bytes) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (zip == nullptr) return false;
  std::vector<char> buffer(64 * 1024);
  const zip_int64_t entries = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (file == nullptr) continue;
    for (zip_int64_t got; (got = zip_fread(file, buffer.data(), buffer.size())) > 0;) bytes += got;
    zip_fclose(file);
  }
  zip_discard(zip);
  return true;
}

void BM_InflateEveryPart(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    if (!inflate_every_part(kTable2020, bytes)) state.SkipWithError("the 2020 table cannot be opened");
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_InflateEveryPart)->Unit(benchmark::kMillisecond);

void BM_ReadEveryRow(benchmark::State& state) {
  int64_t rows = 0;
  int64_t cells = 0;
  for (auto _ : state) {
    rows = 0;
    cells = 0;
    std::string error;
    const bool read = read_workbook(
        kTable2020,
        [&](const SheetRow& row) {
          ++rows;
          cells += static_cast<int64_t>(row.cells.size());
          return true;
        },
        error);
    if (!read) state.SkipWithError(error.c_str());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_ReadEveryRow)->Unit(benchmark::kMillisecond);

// What vaxel-import --new does: the table read, named and written as a kitchen.
void BM_ImportWholeTable(benchmark::State& state) {
  pc::BatchHost host;
  pc::boot(host);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vaxel-import-bench";
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    TableReader reader(wanted_identifiers(new_kitchen_map()));
    std::string error;
    ImportReport report;
    if (!read_table(kTable2020, reader, error) || !new_kitchen(dir.string(), reader.foods(), report)) {
      state.SkipWithError("the import failed");
    }
  }
  std::filesystem::remove_all(dir);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_ImportWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
