// What stands behind the PC: a real terminal, or the test backend.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard.h"

namespace pc {

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen (flush) and blocks until a key arrives.
  virtual KeyEvent wait_key() = 0;
  // True when a key is waiting; never blocks.
  virtual bool key_waiting() = 0;
  // Shows the screen, then waits whole seconds.
  virtual void pause_seconds(int seconds) = 0;
  // Runs a command line (Shift-JIS) through the command interpreter and waits.
  virtual int run_command(std::string_view sjis_line) = 0;
  // Runs a host command line (UTF-8) as it stands, with the terminal handed to it, and
  // waits; -1 when it could not be started. Hosts that start no programs keep this one.
  virtual int run_host_command([[maybe_unused]] const std::string& utf8_line) { return -1; }
  // Runs a program with its arguments (UTF-8), never through the command interpreter,
  // with the terminal handed to it, and waits; 127 when it cannot be found, -1 when it
  // could not be started.
  virtual int run_program([[maybe_unused]] const std::vector<std::string>& utf8_args) { return -1; }
  // Restores the terminal and ends the program; the test backend throws instead.
  [[noreturn]] virtual void end_program(int status) = 0;
  virtual std::time_t now() = 0;
  virtual void bell() = 0;
};

}  // namespace pc
