/*
 * Keeps the one machine as a single static object and passes the free functions on to its parts or
 * to the host. boot has to run before anything that reaches the host, key reads included, because
 * host() dereferences a pointer that is null until then.
 */
#include "machine.h"

#include <cstdarg>
#include <cstdlib>

#include "dosfile.h"

namespace pc {

namespace {

struct Machine {
  Screen screen;
  Console console;
  Keyboard keyboard;
  Host* host = nullptr;
  bool break_checking = true;
};

Machine& the_machine() {
  static Machine m;
  return m;
}

}  // namespace

Screen& screen() { return the_machine().screen; }
Console& console() { return the_machine().console; }
Keyboard& keyboard() { return the_machine().keyboard; }
Host& host() { return *the_machine().host; }

// The host is kept by address and not owned, so it must outlive its use here. Assigning a new
// Screen also marks all its rows as changed, and the new Keyboard drops any paste state.
void boot(Host& h) {
  Machine& m = the_machine();
  m.screen = Screen();
  m.console.reset();
  m.keyboard = Keyboard();
  m.host = &h;
  m.break_checking = true;
  forget_listings();
}

int con_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = console().vprintf(fmt, ap);
  va_end(ap);
  return n;
}

void con_puts(std::string_view s) { console().write(s); }

std::time_t now() { return host().now(); }
void sleep_seconds(int seconds) { host().pause_seconds(seconds); }
// What a child does to the directories is not known: their listings are forgotten.
int run_command(std::string_view sjis_line) {
  const int status = host().run_command(sjis_line);
  forget_listings();
  return status;
}
int run_program(const std::vector<std::string>& utf8_args) {
  const int status = host().run_program(utf8_args);
  // Done whatever the status, so also after 127 or -1.
  forget_listings();
  return status;
}
void end_program(int status) {
  host().end_program(status);
  std::abort();  // a host never returns from ending the program
}

bool break_checking() { return the_machine().break_checking; }
void set_break_checking(bool on) { the_machine().break_checking = on; }

bool ems_request(int) { return false; }

}  // namespace pc
