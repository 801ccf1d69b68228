// A save killed at a step of its commit: the save runs in a child process that ends at
// once (nothing unwound, nothing flushed) when the commit reaches that step, as when the
// program is killed there. The test then starts again as the next program would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/commit.h"

namespace kill_test {

constexpr int kKilled = 86;
constexpr int kFinished = 0;
constexpr int kThrew = 87;  // the child never goes on with the test program

inline int steps_seen = 0;
inline int kill_at = 0;

inline void count_or_die(const char*) {
  if (++steps_seen == kill_at) _exit(kKilled);
}

// The save in a child killed at step n (counted from 1; 0 never kills). kKilled when it
// was killed there, kFinished when the save ended first.
inline int run_killed_at(int n, const std::function<void()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    steps_seen = 0;
    kill_at = n;
    pc::set_commit_step_hook(count_or_die);
    try {
      save();
    } catch (...) {
      _exit(kThrew);
    }
    _exit(kFinished);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The steps a whole save takes (kThrew when it threw).
inline int steps_of(const std::function<void()>& save) {
  int seen = 0;
  const pid_t child = fork();
  if (child == 0) {
    steps_seen = 0;
    kill_at = -1;
    pc::set_commit_step_hook(count_or_die);
    try {
      save();
    } catch (...) {
      _exit(kThrew);
    }
    _exit(steps_seen);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) seen = WEXITSTATUS(status);
  return seen;
}

// What the next program does first.
inline void next_start(const std::string& dos_dir) {
  pc::finish_journal(dos_dir);
  pc::remove_temporaries(dos_dir);
}

}  // namespace kill_test
