// The machine on a real terminal: raw keyboard input through the key decoder, the
// screen drawn on the alternate screen by the terminal writer, child commands run
// with the terminal handed back to them.
#pragma once

#include <string>
#include <string_view>

#include "host.h"
#include "keydecoder.h"
#include "termwriter.h"

namespace pc {

class TerminalHost : public Host {
 public:
  // Boots the machine onto this host; on a terminal, takes it over (raw mode,
  // alternate screen) until the program ends.
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  KeyEvent wait_key() override;
  bool key_waiting() override;
  void pause_seconds(int seconds) override;
  int run_command(std::string_view sjis_line) override;
  int run_host_command(const std::string& utf8_line) override;
  int run_program(const std::vector<std::string>& utf8_args) override;
  [[noreturn]] void end_program(int status) override;
  std::time_t now() override;
  void bell() override { writer_.ring_bell(); }

 private:
  void show_screen();
  void show_screen_if_room();
  bool too_small() const;
  void wait_for_room();
  void take_resizes();
  void read_size();
  void wait_for_input();
  enum class Input : uint8_t { Keep, Drop };
  void read_input(Input what);
  void suspend();
  void resume();
  AmbiguousWidth find_ambiguous_width();

  KeyDecoder decoder_;
  TermWriter writer_;
  bool tty_ = false;
  AmbiguousWidth ambiguous_ = AmbiguousWidth::Narrow;
  int columns_ = kColumns;
  int lines_ = kLines;
};

}  // namespace pc
