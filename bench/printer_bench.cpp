// Printer jobs rendered to PDF: pages per second for the order sheet (two pages, and one
// sheet page of 400 lines) and the one-day menu; and the layout alone of the long sheet.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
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

void BM_LongOrderSheetLayout(benchmark::State& state) {
  const std::string bytes = long_sheet();
  for (auto _ : state) {
    printer::Job job = printer::parse_job(bytes);
    benchmark::DoNotOptimize(printer::paginate(job));
  }
}

BENCHMARK(BM_OrderSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongOrderSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDayMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongOrderSheetLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
