// Programs that work beside the running one (a printout turned into its PDF and sent to
// the printer): started without the terminal and never waited for while the user works;
// what each one said is collected once it has ended. A program that ends normally lets
// them finish first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pc {

// How a background program ended: its exit status (128 + the signal for one a signal
// ended, -1 for one that could not be started) and the first line of its error output
// (UTF-8), empty when it said nothing.
struct Ended {
  std::string program;
  int status = 0;
  std::string said;
};

// Starts a program with its arguments (UTF-8) and returns at once: a first word naming
// one of the programs beside the running one runs that program, any other is looked up
// on PATH. Its input is /dev/null, its output is dropped and its error output kept; it
// runs in a process group of its own, so the terminal's signals never reach it. False
// when it could not be started, which ended_background() then reports too.
//
// When this program ends through exit (the terminal already handed back), the ones still
// running are waited for, 45 seconds at most, and what they said is written on standard
// error; a program ended by a signal (a hang-up) does not wait for them.
bool start_background(const std::vector<std::string>& utf8_args);

// The programs that ended since the last call, in the order they were started. Never
// waits; costs nothing while none was started.
std::vector<Ended> ended_background();

// How many are still running.
size_t background_running();

// Waits up to seconds for the running ones to end; true when none is left.
bool wait_for_background(int seconds);

}  // namespace pc
