// The test backend of the machine: keys come from a script, the screen is read back
// as UTF-8 text and attributes, pauses and commands are recorded, and the end of the
// program is an exception the test can catch.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "keyboard.h"

namespace pc::test {

// The script ran out of keys while the program still waited for one.
struct ScriptDry : std::runtime_error {
  ScriptDry() : std::runtime_error("key script ran dry") {}
};

// The program asked to end.
struct ProgramEnded {
  int status;
};

// Builds a key script: Shift-JIS text byte by byte ("\r" Return, "\033" ESC, "\t" TAB,
// "\b" BS), UTF-8 text converted to Shift-JIS, named keys, and pasted text as the
// terminal's key decoder delivers it.
class Keys {
 public:
  Keys& text(std::string_view sjis);
  Keys& utf8(std::u8string_view text);
  Keys& key(Key k, int times = 1);
  Keys& paste(std::string_view sjis);
  operator const std::vector<KeyEvent>&() const { return events_; }
  const std::vector<KeyEvent>& events() const { return events_; }

 private:
  std::vector<KeyEvent> events_;
};

class TestHost : public Host {
 public:
  explicit TestHost(const std::vector<KeyEvent>& keys = {});
  ~TestHost() override;

  void feed(const std::vector<KeyEvent>& keys);
  size_t keys_left() const { return keys_.size() - next_; }

  KeyEvent wait_key() override;
  bool key_waiting() override { return keys_left() > 0; }
  void pause_seconds(int seconds) override;
  int run_command(std::string_view sjis_line) override;
  int run_host_command(const std::string& utf8_line) override;
  int run_program(const std::vector<std::string>& utf8_args) override;
  [[noreturn]] void end_program(int status) override;
  std::time_t now() override { return clock; }
  void bell() override { ++bells; }

  std::vector<int> pauses;
  std::vector<std::string> pause_screens;  // the screen text at each pause
  std::vector<std::string> commands;   // as the program passed them (Shift-JIS)
  std::function<int(const std::string&)> on_command;  // runs instead of the interpreter
  std::vector<std::string> host_commands;  // host command lines (UTF-8)
  // Runs instead of /bin/sh; without it a host command line really runs (input and
  // output those of the test process).
  std::function<int(const std::string&)> on_host_command;
  std::vector<std::vector<std::string>> programs;  // programs run with their arguments (UTF-8)
  std::function<int(const std::vector<std::string>&)> on_program;  // none: nothing runs, status 0
  std::function<void()> on_key_wait;   // called before each key is handed out
  std::time_t clock = 1700000000;      // Tue Nov 14 22:13:20 2023 UTC
  int bells = 0;
  int key_waits = 0;

 private:
  std::vector<KeyEvent> keys_;
  size_t next_ = 0;
};

// The screen as it stood when the program ran dry or ended. On the real machine the
// program stops right there; here the exception unwinds the program's stack first,
// and what its destructors draw on the way out is not what the user would see.
void freeze_screen();
void thaw_screen();

// How a run of program code under a key script ended.
struct RunResult {
  bool dry = false;    // it waited for a key after the script's last one
  bool ended = false;  // it ended the program
  int status = 0;
};
template <class F>
RunResult run(F&& body) {
  RunResult r;
  try {
    body();
  } catch (const ScriptDry&) {
    r.dry = true;
    thaw_screen();
  } catch (const ProgramEnded& e) {
    r.ended = true;
    r.status = e.status;
    thaw_screen();
  }
  return r;
}

// The screen as the user sees it: one UTF-8 text per line, trailing blanks dropped.
std::string screen_line(int y);
// The UTF-8 text of the cells x … x + width - 1 of line y, blanks kept.
std::string screen_cells(int x, int y, int width);
std::vector<std::string> screen_lines();
std::string screen_text();  // all lines joined with "\n"
// True when the screen shows the text somewhere (lines joined with "\n").
bool screen_has(std::u8string_view text);
// A UTF-8 literal as a plain byte string.
std::string u8(std::u8string_view text);

}  // namespace pc::test
