// The monthly menu of the demo kitchen's October lunches: vaxel-kondatehyo as a whole process
// from its start (the key that starts it) to its PDF, beside its fixed costs; and in one
// process the font's set-up, which every run pays once, the table read from the plans, and
// the PDF drawn with the font set up.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/demo_kitchen.h"
#include "kondatehyo/hyo.h"
#include "kondatehyo/pdf.h"
#include "platform/testhost.h"

namespace {

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds from the start of the program to its end, negative for one that failed.
double seconds_to_run(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const double start = now_seconds();
  pid_t child = -1;
  int status = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(child, &status, 0);
  const double end = now_seconds();
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? end - start : start - end;
}

// Each round runs /bin/true, then vaxel-kondatehyo on a pattern that matches nothing (the
// process, its libraries and the data directory), on the first lunch alone (the same, the
// font's set-up and a PDF of one row) and on the month; the time is the month's.
void BM_KondatehyoProcess(benchmark::State& state) {
  DemoKitchen kitchen;
  double floor = 0, start = 0, one = 0;
  for (auto _ : state) {
    const double none = seconds_to_run({"/bin/true"});
    const double refused = seconds_to_run({VAXEL_KONDATEHYO, "XX9901*", "-o", "none.pdf"});
    const double first = seconds_to_run({VAXEL_KONDATEHYO, "HS261001", "-o", "one.pdf"});
    const double month = seconds_to_run({VAXEL_KONDATEHYO, "HS2610*", "-o", "menu.pdf"});
    if (none < 0 || refused >= 0 || first < 0 || month < 0) {
      state.SkipWithError("a process failed");
      break;
    }
    floor += none;
    start += -refused;
    one += first;
    state.SetIterationTime(month);
  }
  if (state.error_occurred()) return;
  const double ms = 1e3 / double(state.iterations());
  state.counters["true_ms"] = floor * ms;
  state.counters["start_ms"] = start * ms;
  state.counters["one_plan_ms"] = one * ms;
}

// The font set up and its first text shaped, as every run of the program pays it once: in a
// child forked for each round, where nothing of the font is set up yet, beside a child that
// only ends.
double seconds_in_child(bool set_up) {
  const double start = now_seconds();
  const pid_t child = fork();
  if (child == 0) {
    kondatehyo::Hyo one;
    one.rows.resize(1);
    one.rows[0].ryori = {"ごはん"};
    std::string error;
    _exit(!set_up || (kondatehyo::open_font(error) && kondatehyo::page_count(one) == 1) ? 0 : 1);
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  const double end = now_seconds();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? end - start : -1;
}

void BM_FontSetUp(benchmark::State& state) {
  double floor = 0;
  for (auto _ : state) {
    const double none = seconds_in_child(false);
    const double t = seconds_in_child(true);
    if (none < 0 || t < 0) {
      state.SkipWithError("no font");
      break;
    }
    floor += none;
    state.SetIterationTime(t);
  }
  if (!state.error_occurred()) state.counters["fork_ms"] = floor * 1e3 / double(state.iterations());
}

void BM_Table(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  for (auto _ : state) {
    kondatehyo::Hyo hyo;
    std::string error;
    if (!kondatehyo::make_hyo("HS2610*", hyo, error)) return state.SkipWithError("no table");
    benchmark::DoNotOptimize(hyo);
  }
}

void BM_DrawPdf(benchmark::State& state) {
  DemoKitchen kitchen;
  pc::test::TestHost host;
  kondatehyo::Hyo hyo;
  std::string error;
  if (!kondatehyo::make_hyo("HS2610*", hyo, error) || !kondatehyo::open_font(error)) return state.SkipWithError("no table");
  for (auto _ : state) {
    if (!kondatehyo::write_pdf(hyo, "menu.pdf", false, error)) return state.SkipWithError(error.c_str());
  }
  kondatehyo::close_font();
}

BENCHMARK(BM_KondatehyoProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontSetUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
