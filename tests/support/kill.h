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
constexpr int kThrew = 87;  // the child never goes on with the test program

inline int steps_seen = 0;
inline int kill_at = 0;

inline void count_or_die(const char*) {
  if (++steps_seen == kill_at) _exit(kKilled);
}

// The save in a child killed at step kill_at (counted from 1; 0 never kills): kKilled
// when it was killed there, else the steps the save took.
inline int in_child(int at, const std::function<void()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    steps_seen = 0;
    kill_at = at;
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int run_killed_at(int n, const std::function<void()>& save) { return in_child(n, save); }

// The steps a whole save takes.
inline int steps_of(const std::function<void()>& save) { return in_child(0, save); }

// What the next program does first.
inline void next_start(const std::string& dos_dir) {
  pc::finish_journal(dos_dir);
  pc::remove_temporaries(dos_dir);
}

}  // namespace kill_test
