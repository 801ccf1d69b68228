// The 2020 food composition table: every row of its workbook read, the whole import into a
// new kitchen, and, for comparison, every part of the workbook only inflated (what unzip -p
// FILE >/dev/null does); then the same two as whole processes, vaxel-import --new against
// unzip -p itself. The counters give the rows and cells delivered and the peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <ctime>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/batchhost.h"
#include "platform/shell.h"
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

// <chrono> cannot be compiled with the Shift-JIS literal set: its unit names hold a µ.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A whole process from fork to exit, its output to /dev/null; false when it fails.
bool run_process(const std::vector<std::string>& argv, double& seconds, long& peak_kB) {
  const double start = now_seconds();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return false;
  seconds = now_seconds() - start;
  peak_kB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void whole_process(benchmark::State& state, const std::vector<std::string>& argv, const std::string& made_dir) {
  long peak_kB = 0;
  for (auto _ : state) {
    if (!made_dir.empty()) std::filesystem::remove_all(made_dir);
    double seconds = 0;
    if (!run_process(argv, seconds, peak_kB)) state.SkipWithError((argv[0] + " failed").c_str());
    state.SetIterationTime(seconds);
  }
  if (!made_dir.empty()) std::filesystem::remove_all(made_dir);
  state.counters["peak_kB"] = static_cast<double>(peak_kB);
}

void BM_UnzipProcess(benchmark::State& state) { whole_process(state, {"unzip", "-p", kTable2020}, ""); }
BENCHMARK(BM_UnzipProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImportProcess(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "vaxel-import-process-bench").string();
  whole_process(state, {pc::program_dir() + "vaxel-import", "--new", dir, kTable2020}, dir);
}
BENCHMARK(BM_ImportProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
