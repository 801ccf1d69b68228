// Printer jobs rendered to PDF: pages per second for the order sheet (two pages, and one
// sheet page of 400 lines) and the one-day menu; the layout alone of the long sheet; order
// sheets of 1, 4 and 16 full pages in one process; and vaxel-print as a whole process beside
// one that does nothing, its time parted into the cost fixed per process and that of a page.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "printer/pdf.h"

namespace {

std::string fixture(const char* relative) {
  std::string path = VAXEL_SOURCE_DIR;
  path += "/tests/";
  path += relative;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string image(int count, const char* column) {
  std::string digits = std::to_string(count);
  std::string s = "\033U";
  s.append(4 - digits.size(), '0');
  s += digits;
  s.append(column, 3);
  return s;
}

// Stops, a top rule, 400 lines of dish rows and rules, the bottom rule and the note.
std::string long_sheet() {
  const int widths[] = {3, 3, 3, 30, 8, 5, 7, 5};
  auto rule = [&](const char* junction) {
    std::string s;
    for (int w : widths) s += image(1, junction) + image(w * 16 - 1, "\x00\x10\x00");
    return s + image(1, junction) + "\r\n";
  };
  std::string s = "\033H\033T15\033(004,007,010,040,048,053,060,065.\r \r\nkitchen <1>\r\n";
  s += rule("\x00\x70\xff");
  for (int i = 0; i < 200; ++i) {
    for (int c = 0; c < 8; ++c) s += image(1, "\xff\xff\xff") + image(8, "\x00\x00\x00") + "12\t";
    s += image(1, "\xff\xff\xff") + "\r\n";
    s += rule("\xff\xff\xff");
  }
  s += rule("\xff\x0f\x00");
  s += "\x81\xa6 note\r\n";
  return s;
}

// The order sheet's first page, a full one, `pages` times over.
std::string order_sheet(int pages) {
  const std::string one = fixture("utility/expected/chumon30.prn");
  const size_t body = one.find('\r') + 1;  // after ESC H, the pitch and the stops
  const size_t rule = one.find("\xff\x0f\x00");
  const size_t end = one.find("\r\n", one.find("\r\n", rule) + 2) + 2;  // the note line
  std::string s = one.substr(0, body);
  for (int i = 0; i < pages; ++i) s.append(one, body, end - body);
  return s;
}

void render(benchmark::State& state, const std::string& bytes) {
  std::string path = "/tmp/printer_bench_" + std::to_string(::getpid()) + ".pdf";
  size_t pages = 0;
  for (auto _ : state) {
    printer::Job job = printer::parse_job(bytes);
    std::vector<printer::Page> laid = printer::paginate(job);
    std::string error;
    if (!printer::write_pdf(job, laid, path, error)) state.SkipWithError(error.c_str());
    pages += laid.size();
  }
  std::remove(path.c_str());
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

void BM_OrderSheet(benchmark::State& state) { render(state, fixture("utility/expected/chumon30.prn")); }
void BM_LongOrderSheet(benchmark::State& state) { render(state, long_sheet()); }
void BM_OneDayMenu(benchmark::State& state) { render(state, fixture("screen/expected/ichinichi_day.prn")); }

void BM_OrderSheetPages(benchmark::State& state) { render(state, order_sheet(int(state.range(0)))); }

void BM_LongOrderSheetLayout(benchmark::State& state) {
  const std::string bytes = long_sheet();
  for (auto _ : state) {
    printer::Job job = printer::parse_job(bytes);
    benchmark::DoNotOptimize(printer::paginate(job));
  }
}

// <chrono> cannot be compiled with the Shift-JIS literal set: its unit names hold a µ.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds from the start of `program` with `argument` to its end, its output thrown away.
double seconds_to_run(const char* program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()), nullptr};
  const double start = now_seconds();
  pid_t child = -1;
  int status = -1;
  if (posix_spawn(&child, program, &actions, nullptr, argv, environ) == 0) waitpid(child, &status, 0);
  const double end = now_seconds();
  posix_spawn_file_actions_destroy(&actions);
  return status == 0 ? end - start : -1;
}

std::string job_file(const std::string& dir, int pages) {
  const std::string path = dir + "/sheet" + std::to_string(pages) + ".prn";
  std::ofstream(path, std::ios::binary) << order_sheet(pages);
  return path;
}

// Each round runs /bin/true, then vaxel-print on order sheets of 1, 4 and 16 pages; the time
// is that of 4 pages. A page costs the sixteen-page run less the one-page run over 15, and
// the cost fixed per process is the one-page run less a page, in all and beyond /bin/true.
void BM_PrintProcess(benchmark::State& state) {
  char dir[] = "/tmp/printer_bench_XXXXXX";
  if (!mkdtemp(dir)) return state.SkipWithError("no temporary directory");
  const int counts[] = {1, 4, 16};
  std::string jobs[3];
  for (int i = 0; i < 3; ++i) jobs[i] = job_file(dir, counts[i]);
  double floor = 0, sums[3] = {};
  for (auto _ : state) {
    const double none = seconds_to_run("/bin/true", "");
    double t[3];
    for (int i = 0; i < 3; ++i) t[i] = seconds_to_run(VAXEL_PRINT, jobs[i]);
    if (none < 0 || t[0] < 0 || t[1] < 0 || t[2] < 0) {
      state.SkipWithError("a process failed");
      break;
    }
    floor += none;
    for (int i = 0; i < 3; ++i) sums[i] += t[i];
    state.SetIterationTime(t[1]);
  }
  for (int i = 0; i < 3; ++i) {
    std::remove(jobs[i].c_str());
    std::remove((jobs[i].substr(0, jobs[i].size() - 4) + ".pdf").c_str());
  }
  rmdir(dir);
  if (state.error_occurred()) return;
  const double ms = 1e3 / double(state.iterations()), page = (sums[2] - sums[0]) / 15 * ms;
  state.counters["true_ms"] = floor * ms;
  state.counters["1p_ms"] = sums[0] * ms;
  state.counters["16p_ms"] = sums[2] * ms;
  state.counters["page_ms"] = page;
  state.counters["fixed_ms"] = sums[0] * ms - page;
  state.counters["fixed_over_true_ms"] = (sums[0] - floor) * ms - page;
}

BENCHMARK(BM_OrderSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongOrderSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDayMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongOrderSheetLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSheetPages)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
