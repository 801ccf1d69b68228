// Whole-process start-up under a pseudo-terminal: from fork to the first menu on the
// terminal, for the launcher, the main and the utility program (in the demo kitchen), and
// for a program that only draws one line.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/demo_kitchen.h"
#include "platform/shell.h"

namespace {

// <chrono> cannot be compiled with the Shift-JIS literal set: its unit names hold a µ.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Starts the program on a new 80 x 25 pseudo-terminal and waits for its last menu item
// (" N 終了") there, answering the program's width probe as a terminal that draws
// ambiguous glyphs narrow.
double seconds_to_menu(const std::string& program, char last_item) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const double start = now_seconds();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string wanted = std::string(" ") + last_item + " \xe7\xb5\x82\xe4\xba\x86";
  const std::string cursor_request = "\033[6n";
  const std::string narrow_answer = "\033[2;2R";
  std::string seen;
  bool answered = false;
  char buf[4096];
  while (seen.find(wanted) == std::string::npos) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (answered || seen.find(cursor_request) == std::string::npos) continue;
    answered = write(master, narrow_answer.data(), narrow_answer.size()) > 0;
  }
  const double end = now_seconds();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  return end - start;
}

void start(benchmark::State& state, const char* name, char last_item) {
  const std::string program = pc::program_dir() + name;
  for (auto _ : state) state.SetIterationTime(seconds_to_menu(program, last_item));
}

void start_in_kitchen(benchmark::State& state, const char* name, char last_item) {
  const DemoKitchen kitchen;
  start(state, name, last_item);
}

void BM_StartOneLine(benchmark::State& state) { start(state, "startup_line", '4'); }
void BM_StartLauncher(benchmark::State& state) { start(state, "mzorv", '4'); }
void BM_StartZorv(benchmark::State& state) { start_in_kitchen(state, "zorv", '6'); }
void BM_StartZorvut(benchmark::State& state) { start_in_kitchen(state, "zorvut", '5'); }

BENCHMARK(BM_StartOneLine)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartLauncher)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartZorv)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartZorvut)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
