// Whole programs as a user meets them, under a pseudo-terminal on the demo kitchen with a
// full month of 59-row plans, each case beside its floor in the same iteration:
//   keys       the echo program, answering with as many bytes as the program wrote
//   start-up   the program that starts and draws one line
//   batch work cat of the files the work reads, or of the job it writes
// The manual time is the program's; "now_ms" and "floor_ms" are the medians of the program's
// and the floor's times over the iterations and "ratio" the one over the other.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/big_kitchen.h"
#include "bench/pty_session.h"

namespace {

using pty::Keys;
using pty::Session;
namespace fs = std::filesystem;

// Every case's kitchen, made once; the cases read its plans and never save them.
void kitchen() { static const BigKitchen made; }

std::vector<std::string> program(const char* name) { return {pty::bin(name)}; }

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A case that did not reach the screen it is about measures nothing.
void expect_shown(const Session& s, const std::string& text) {
  if (s.screen().find(text) != std::string::npos) return;
  std::fprintf(stderr, "the terminal never showed %s:\n%s\n", text.c_str(), s.screen().c_str());
  std::exit(1);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program's and the floor's seconds of each iteration, and the medians of both: one
// late wake-up of either does not move the ratio.
class Tally {
 public:
  explicit Tally(benchmark::State& state) : state_(state) {}
  ~Tally() {
    state_.counters["now_ms"] = median(program_) * 1e3;
    state_.counters["floor_ms"] = median(floor_) * 1e3;
    state_.counters["ratio"] = median(program_) / median(floor_);
  }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

  void add(double program, double floor) {
    state_.SetIterationTime(program);
    program_.push_back(program);
    floor_.push_back(floor);
  }

 private:
  benchmark::State& state_;
  std::vector<double> program_;
  std::vector<double> floor_;
};

// A key to the echo program: the pseudo-terminal's own cost of that many bytes. The median
// of a few, after keys before them as the program's key has.
double echo_seconds(size_t bytes) {
  Session echo({pty::bin("key_echo"), std::to_string(bytes)});
  echo.started();
  echo.type(Keys().text("xx"));
  std::vector<double> keys;
  for (int i = 0; i < 5; ++i) keys.push_back(echo.key("x"));
  return median(keys);
}

const std::string kOneLineMenu = "\xe7\xb5\x82\xe4\xba\x86";  // 終了, as startup_line draws it

double one_line_seconds() { return Session(program("startup_line")).shown(kOneLineMenu); }

// The key after the keys before it, in a program just started.
void key_case(benchmark::State& state, const char* name, const Keys& before, std::string_view key,
              const std::string& shown = "") {
  kitchen();
  Tally tally(state);
  size_t bytes = 0;
  for (auto _ : state) {
    Session s(program(name));
    s.started();
    s.type(before);
    const double seconds = s.key(key);
    expect_shown(s, shown);
    bytes = s.written();
    tally.add(seconds, echo_seconds(bytes));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void start_case(benchmark::State& state, const char* name) {
  kitchen();
  Tally tally(state);
  for (auto _ : state) tally.add(Session(program(name)).started(), one_line_seconds());
}

std::string data(const std::string& name) { return "data/" + name; }

std::vector<std::string> plan_files(const char* kakuchosi) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(data("KONDATE"))) {
    if (e.path().extension() == kakuchosi) files.push_back(e.path().string());
  }
  return files;
}

// The printouts of the last case gone, so each job is the only one; a rendering that
// outlived its program may still be writing there.
void empty_print_folder() {
  std::error_code ignored;
  fs::remove_all("print", ignored);
  fs::create_directory("print", ignored);
}

// Until the job's PDF is there, so that no rendering runs on into the next iteration.
void wait_for_pdf() {
  const double deadline = pty::now_seconds() + 30;
  while (pty::now_seconds() < deadline) {
    for (const auto& e : fs::directory_iterator("print")) {
      if (e.path().extension() == ".pdf") return;
    }
    usleep(10000);
  }
}

std::string the_job() {
  for (const auto& e : fs::directory_iterator("print")) {
    if (e.path().extension() == ".prn") return e.path().string();
  }
  std::fprintf(stderr, "no printer job in print/\n");
  std::exit(1);
}

// Keys -----------------------------------------------------------------------------------

const Keys kValueTable = Keys().text("1\r2\r1\r");                                   // 栄養素訂正 of food 1
const Keys kSearchList = Keys().text("1\r2\r").key(utf8(u8"ー")).text("\r");         // its search, 51 foods
const Keys kPlanEditor = Keys().text("3\r2\rHS261001");                              // 献立訂正 by name
const Keys kPlanList = Keys().text("3\r2\rHS2610*\r");                               // by a wildcard: the list

void BM_KeyLauncherDown(benchmark::State& s) { key_case(s, "mzorv", Keys(), pty::kDown); }
void BM_KeyValueDigit(benchmark::State& s) { key_case(s, "zorv", kValueTable, "5"); }
void BM_KeySearchHighlight(benchmark::State& s) { key_case(s, "zorv", kSearchList, pty::kDown); }
void BM_KeySearchPageFlip(benchmark::State& s) { key_case(s, "zorv", Keys(kSearchList).key(pty::kDown, 17), pty::kDown); }
void BM_EditorCursor(benchmark::State& s) { key_case(s, "zorv", kPlanEditor, pty::kDown); }
void BM_EditorDigit(benchmark::State& s) { key_case(s, "zorv", kPlanEditor, "5"); }
void BM_EditorPageFlip(benchmark::State& s) { key_case(s, "zorv", Keys(kPlanEditor).key(pty::kDown, 21), pty::kDown); }
void BM_EditorSpace(benchmark::State& s) { key_case(s, "zorv", kPlanEditor, " "); }
void BM_PlanListOpens(benchmark::State& s) { key_case(s, "zorv", kPlanList, "\r", utf8(u8"献立編集[HS261001]")); }

BENCHMARK(BM_KeyLauncherDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeyValueDigit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeySearchHighlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeySearchPageFlip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorCursor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorDigit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorPageFlip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorSpace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlanListOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Start to the first menu -----------------------------------------------------------------

void BM_StartLauncher(benchmark::State& s) { start_case(s, "mzorv"); }
void BM_StartZorv(benchmark::State& s) { start_case(s, "zorv"); }
void BM_StartZorvut(benchmark::State& s) { start_case(s, "zorvut"); }

BENCHMARK(BM_StartLauncher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartZorv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartZorvut)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Printouts and batch work ------------------------------------------------------------------

const Keys kOneDayMenu = Keys().text("3\r4\r26101");      // 一日献立 of 10 October, its last digit apart
const Keys kMonthlyAverage = Keys().text("1\r1\r2610");  // 月平均 of October, its Return apart

// The one-day menu's key to the screen settled, beside cat of its job.
void BM_OneDayMenu(benchmark::State& state) {
  kitchen();
  Tally tally(state);
  for (auto _ : state) {
    empty_print_folder();
    Session s(program("zorv"));
    s.started();
    s.type(kOneDayMenu);
    const double seconds = s.key("0");
    wait_for_pdf();
    tally.add(seconds, pty::cat_seconds({the_job()}));
  }
}

// The peak resident set of a working program once its printout is done, in MB, beside the
// one-line program's; read from /proc while the program waits for its next key, as wait4
// would count the renderings it has waited for as well.
void peak_case(benchmark::State& state, const char* name, const Keys& printout) {
  kitchen();
  double peak = 0;
  double line_peak = 0;
  for (auto _ : state) {
    empty_print_folder();
    Session s(program(name));
    s.started();
    s.type(printout);
    wait_for_pdf();
    the_job();
    peak = s.peak_mb();
    Session line(program("startup_line"));
    line.shown(kOneLineMenu);
    line_peak = line.peak_mb();
  }
  state.counters["peak_MB"] = peak;
  state.counters["floor_MB"] = line_peak;
}

void BM_PeakZorv(benchmark::State& s) { peak_case(s, "zorv", Keys(kOneDayMenu).text("0")); }
void BM_PeakZorvut(benchmark::State& s) { peak_case(s, "zorvut", Keys(kMonthlyAverage).text("\r")); }

// The order lines in the shops' .CHU files.
uintmax_t order_lines() {
  uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator("data")) {
    if (e.path().extension() == ".CHU") bytes += e.file_size();
  }
  return bytes / 16;
}

// 注文書作成 afresh: every plan of October marked, then Return makes their order lines;
// beside cat of what it reads.
void BM_OrderLines(benchmark::State& state) {
  kitchen();
  Tally tally(state);
  std::vector<std::string> read = {data("CHUMON.DAT"), data(utf8(u8"内訳.dat"))};
  for (const char* kakuchosi : {".NIN", ".BAI", ".KDT"}) {
    for (const std::string& f : plan_files(kakuchosi)) read.push_back(f);
  }
  Keys marked = Keys().text("2\r1\r1").key(pty::kF1).text("2610\r");
  for (int i = 0; i < BigKitchen::kPlans; ++i) marked.text(" ").key(pty::kDown);
  for (auto _ : state) {
    Session s(program("zorvut"));
    s.started();
    s.type(marked);
    const double seconds = s.key("\r");
    tally.add(seconds, pty::cat_seconds(read));
  }
  state.counters["lines"] = static_cast<double>(order_lines());
}

// 月平均 of October: its Return to the job whole, beside cat of the month's .CMR files.
void BM_MonthlyAverage(benchmark::State& state) {
  kitchen();
  Tally tally(state);
  const std::vector<std::string> read = plan_files(".CMR");
  for (auto _ : state) {
    empty_print_folder();
    Session s(program("zorvut"));
    s.started();
    s.type(kMonthlyAverage);
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, "print", IN_MOVED_TO);  // a job is whole when renamed into place
    const double seconds = s.key_until("\r", watch);
    close(watch);
    wait_for_pdf();
    the_job();
    tally.add(seconds, pty::cat_seconds(read));
  }
}

// The graph program started on a selection of plans, to its first chart. A month's chart
// is of the day values 月グラフ of the utility program leaves in MAVG.DAT. "cat_ms" is cat
// of the files the chart reads: what reading them costs a program that only copies them.
void graph_case(benchmark::State& state, const char* selection, const std::vector<std::string>& read) {
  kitchen();
  if (!fs::exists(data("MAVG.DAT"))) Session(program("zorvut")).type(Keys().text("1\r3\r2610\r"));
  Tally tally(state);
  std::vector<double> cat;
  for (auto _ : state) {
    std::ofstream(data("GRAPHFLG.TMP"), std::ios::binary) << selection << "\r";
    Session graph(program("kurvex"));
    const double seconds = graph.started();
    expect_shown(graph, utf8(u8"栄養素グラフ"));
    tally.add(seconds, one_line_seconds());
    cat.push_back(pty::cat_seconds(read));
  }
  state.counters["cat_ms"] = median(cat) * 1e3;
}

void BM_GraphMonth(benchmark::State& s) { graph_case(s, "2610", {data("MAVG.DAT")}); }
void BM_GraphPattern(benchmark::State& s) {
  kitchen();
  graph_case(s, "??2610*", plan_files(".CMR"));
}

BENCHMARK(BM_OneDayMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PeakZorv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakZorvut)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrderLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MonthlyAverage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GraphMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GraphPattern)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
