// The machine behind a tool that runs without a terminal: nothing waits, and a program
// end or a question to the keyboard shows what the screen holds on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "host.h"
#include "machine.h"
#include "sjis.h"

namespace pc {

class BatchHost : public Host {
 public:
  KeyEvent wait_key() override { stop(1); }
  bool key_waiting() override { return false; }
  void pause_seconds(int) override {}
  int run_command(std::string_view) override { return -1; }
  [[noreturn]] void end_program(int status) override { stop(status); }
  std::time_t now() override { return std::time(nullptr); }
  void bell() override {}

  // The screen's lines that hold text.
  static void show_screen() {
    for (int y = 0; y < kLines; ++y) {
      std::string line;
      for (int x = 0; x < kColumns; ++x) {
        const Cell& c = screen().at(x, y);
        if (c.half == Half::Right) continue;
        append_utf8(line, c.half == Half::Left ? double_glyph(c.code)
                                                      : single_glyph(static_cast<uint8_t>(c.code)));
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

 private:
  [[noreturn]] static void stop(int status) {
    show_screen();
    std::exit(status == 0 ? 1 : status);
  }
};

}  // namespace pc
