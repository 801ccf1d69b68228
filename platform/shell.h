// The command interpreter: /bin/sh -c, with the suite's own programs found next to
// the running program first.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Directory of the running executable (from /proc/self/exe), with a trailing '/'.
std::string program_dir();

// The path of the executable in dir named like word in any letter case (the exact name
// first, otherwise the smallest); empty when there is none.
std::string own_program_path(const std::string& dir, std::string_view word);

// When the first word of a UTF-8 command line names one of the files in dir
// (compared without regard to ASCII case), that word is replaced by the file's
// quoted full path; any other line comes back unchanged.
std::string resolve_own_command(std::string_view utf8_line, const std::string& dir);

// Runs the UTF-8 line with /bin/sh -c and waits; returns the exit status, or -1 when
// the interpreter could not be started. The caller suspends the terminal around it and
// ignores the interrupts meanwhile; the child gets their default handling.
int run_shell(const std::string& utf8_line);

// SIGINT and SIGQUIT are ignored while it lives, as while a child has the terminal.
class InterruptsIgnored {
 public:
  InterruptsIgnored();
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

// Runs a program with its arguments, no command interpreter between: a first word that
// names one of the files in dir (without regard to ASCII case) runs that file, any other
// is looked up on PATH. The exit status, 127 when it was not found, -1 when it could not
// be started. The caller hands the terminal over, as for run_shell.
int run_argv(const std::vector<std::string>& utf8_args, const std::string& dir);

// Runs the UTF-8 line with /bin/sh -c away from the terminal: its input from /dev/null,
// its output dropped, the first line of its error output kept in error_line. A child
// still running after timeout_seconds is killed with its process group and gives -1, as
// does one that could not be started; otherwise its exit status.
int run_without_terminal(const std::string& utf8_line, int timeout_seconds, std::string& error_line);

// Quotes a text for the shell as one word ('...' with embedded quotes escaped).
std::string shell_quote(std::string_view text);

}  // namespace pc
