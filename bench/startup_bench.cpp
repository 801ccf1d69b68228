// Whole-process start-up under a pseudo-terminal: from fork to the first menu on the
// terminal, for the launcher and for a program that only draws one line.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/shell.h"

namespace {

// <chrono> cannot be compiled with the Shift-JIS literal set: its unit names hold a µ.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Starts the program on a new 80 x 25 pseudo-terminal and waits for " 4 終了" there,
// answering the program's width probe as a terminal that draws ambiguous glyphs narrow.
double seconds_to_menu(const std::string& program) {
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
  const std::string wanted = " 4 \xe7\xb5\x82\xe4\xba\x86";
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

void start(benchmark::State& state, const char* name) {
  const std::string program = pc::program_dir() + name;
  for (auto _ : state) state.SetIterationTime(seconds_to_menu(program));
}

void BM_StartOneLine(benchmark::State& state) { start(state, "startup_line"); }
void BM_StartLauncher(benchmark::State& state) { start(state, "mzorv"); }

BENCHMARK(BM_StartOneLine)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartLauncher)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
