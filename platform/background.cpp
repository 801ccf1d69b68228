/*
 * Starts programs with posix_spawn and collects their exit status and error output without
 * blocking the caller. A started program sits in the running list until reap() finds it ended and
 * moves it to the ended list, which ended_background() hands out and empties. Both lists live in
 * one static object without a lock. Nothing is collected between calls: pipes are read and
 * children reaped only when one of the query or wait functions runs, or at exit.
 */
#include "background.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "shell.h"

extern char** environ;

namespace pc {

namespace {

constexpr int kExitWaitSeconds = 45;
constexpr size_t kKept = 4096;  // of a program's error output: its first line is what it said
// Caps each poll, since a program's end need not show on its pipe: one that closed its error
// output early leaves nothing to poll, and the wait is then a plain sleep.
constexpr int kPollMs = 20;

struct Running {
  pid_t pid = -1;
  int errors = -1;  // the read end of its error output, -1 once that has ended
  std::string program;
  std::string output;
};

struct Background {
  std::vector<Running> running;
  std::vector<Ended> ended;
};

Background& background() {
  static Background b;
  return b;
}

// The monotonic clock keeps a change of the system time from stretching or cutting a wait.
double monotonic_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What the program has written so far; the pipe is closed at the end of its output.
void take_output(Running& r) {
  char buf[512];
  while (r.errors >= 0) {
    const ssize_t n = ::read(r.errors, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;  // nothing more for now
    if (n == 0) {
      ::close(r.errors);
      r.errors = -1;
      return;
    }
    // Reading goes on past the limit and drops the excess, so a talkative program doesn't block on
    // a full pipe. With 4000 bytes kept and 512 read, room is 96 and only those are appended.
    const size_t room = kKept - std::min(kKept, r.output.size());
    r.output.append(buf, std::min(static_cast<size_t>(n), room));
  }
}

// Exit code 3 gives 3; an end by SIGTERM (15) gives 143.
int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Moves the programs that have ended to the ended ones, with what they said.
void reap() {
  Background& b = background();
  for (auto it = b.running.begin(); it != b.running.end();) {
    int status = 0;
    const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
    // Read after waitpid: once the program is known to have ended, all it wrote is already in the
    // pipe. The other order could lose its last words.
    take_output(*it);
    if (done == 0 || (done < 0 && errno == EINTR)) {
      ++it;
      continue;
    }
    // Still open when a child of the ended program holds the write end; that output is not waited
    // for.
    if (it->errors >= 0) ::close(it->errors);
    const std::string& out = it->output;
    b.ended.push_back(Ended{it->program, done == it->pid ? exit_status(status) : -1, out.substr(0, out.find_first_of("\r\n"))});
    it = b.running.erase(it);
  }
}

void write_line(const std::string& text) {
  const std::string line = text + "\n";
  size_t at = 0;
  while (at < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + at, line.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// Also writes what programs said that ended earlier but were never collected; those still running
// after the wait are left to themselves.
void wait_at_exit() {
  wait_for_background(kExitWaitSeconds);
  for (const Ended& e : ended_background()) {
    if (!e.said.empty()) write_line(e.said);
  }
}

// Input from /dev/null, output dropped, error output into the pipe; every signal with its
// default action and none blocked, whatever this program does with them.
bool spawn(const std::vector<std::string>& utf8_args, pid_t& pid, int& errors) {
  int fds[2];
  // Close-on-exec keeps both ends out of other programs; the copy made by dup2 stays open. The
  // parent must close its write end too, or the read end would never report the end of output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, fds[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  std::vector<char*> argv;
  for (const std::string& a : utf8_args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string own = own_program_path(program_dir(), utf8_args[0]);
  // An empty own path means the word names no program of ours, so PATH is searched.
  const int error = own.empty() ? ::posix_spawnp(&pid, utf8_args[0].c_str(), &files, &attributes, argv.data(), environ)
                                : ::posix_spawn(&pid, own.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  ::close(fds[1]);
  if (error == 0) {
    errors = fds[0];
    return true;
  }
  ::close(fds[0]);
  return false;
}

}  // namespace

bool start_background(const std::vector<std::string>& utf8_args) {
  Background& b = background();
  // Registered after the list exists, so it runs before the list goes.
  [[maybe_unused]] static const bool waits_at_exit = std::atexit(wait_at_exit) == 0;
  const std::string program = utf8_args.empty() ? std::string() : utf8_args[0];
  Running r;
  // The empty check comes first because spawn() reads utf8_args[0].
  if (program.empty() || !spawn(utf8_args, r.pid, r.errors)) {
    b.ended.push_back(Ended{program, -1, {}});
    return false;
  }
  r.program = program;
  b.running.push_back(std::move(r));
  return true;
}

std::vector<Ended> ended_background() {
  Background& b = background();
  if (b.running.empty() && b.ended.empty()) return {};
  reap();
  return std::exchange(b.ended, {});
}

size_t background_running() {
  // Reaping first keeps ended programs out of the count; their results stay for
  // ended_background().
  reap();
  return background().running.size();
}

// With 0 seconds it reaps once and returns without waiting.
bool wait_for_background(int seconds) {
  const double deadline = monotonic_seconds() + seconds;
  for (;;) {
    reap();
    const std::vector<Running>& running = background().running;
    if (running.empty()) return true;
    // The poll time is rounded up by 1 ms: 0.0004 s left gives 1, not 0, which would spin.
    const double left = deadline - monotonic_seconds();
    if (left <= 0) return false;
    std::vector<pollfd> outputs;
    for (const Running& r : running) {
      if (r.errors >= 0) outputs.push_back(pollfd{r.errors, POLLIN, 0});
    }
    ::poll(outputs.data(), outputs.size(), std::min(kPollMs, static_cast<int>(left * 1000) + 1));
  }
}

}  // namespace pc
