/*
 * Plays a key script to the machine and records what the program did. The constructor boots the
 * machine on this host, and wait_key then hands out the script one event at a time. A dry script
 * or end_program copies the screen and console aside and throws; run catches that and calls
 * thaw_screen, so the readers below, which look at the live screen, show the state at the stop.
 */
#include "testhost.h"

#include <optional>

#include "machine.h"
#include "shell.h"
#include "sjis.h"

namespace pc::test {

namespace {

std::optional<Screen> frozen_screen;
std::optional<Console> frozen_console;

}  // namespace

void freeze_screen() {
  frozen_screen = screen();
  frozen_console = console();
}

void thaw_screen() {
  if (frozen_screen) screen() = *frozen_screen;
  if (frozen_console) console() = *frozen_console;
  frozen_screen.reset();
  frozen_console.reset();
}

// A double-byte character goes in as two events. Its trail byte is 0x40 or above, so it can't
// match one of the control codes below.
Keys& Keys::text(std::string_view sjis) {
  for (char c : sjis) {
    switch (c) {
      case '\r': events_.push_back(named_key(Key::Return)); break;
      case '\033': events_.push_back(named_key(Key::Esc)); break;
      case '\t': events_.push_back(named_key(Key::Tab)); break;
      case '\b': events_.push_back(named_key(Key::Backspace)); break;
      default: events_.push_back(byte_key(static_cast<uint8_t>(c))); break;
    }
  }
  return *this;
}

Keys& Keys::utf8(std::u8string_view t) { return text(utf8_to_sjis(u8(t))); }

// Control bytes stay pasted bytes here, unlike in text: a "\r" does not become Return. Even an
// empty paste ends with PasteEnd.
Keys& Keys::paste(std::string_view sjis) {
  for (char c : sjis) events_.push_back(pasted_byte(static_cast<uint8_t>(c)));
  events_.push_back(named_key(Key::PasteEnd));
  return *this;
}

Keys& Keys::key(Key k, int times) {
  for (int i = 0; i < times; ++i) events_.push_back(named_key(k));
  return *this;
}

TestHost::TestHost(const std::vector<KeyEvent>& keys) : keys_(keys) { boot(*this); }

TestHost::~TestHost() = default;

void TestHost::feed(const std::vector<KeyEvent>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

KeyEvent TestHost::wait_key() {
  ++key_waits;
  // Runs before the dry check, so the callback may still feed the key this wait needs.
  if (on_key_wait) on_key_wait();
  if (next_ >= keys_.size()) {
    freeze_screen();
    throw ScriptDry();
  }
  return keys_[next_++];
}

int TestHost::run_command(std::string_view sjis_line) {
  commands.emplace_back(sjis_line);
  return on_command ? on_command(commands.back()) : 0;
}

int TestHost::run_host_command(const std::string& utf8_line) {
  host_commands.push_back(utf8_line);
  return on_host_command ? on_host_command(utf8_line) : run_shell(utf8_line);
}

int TestHost::run_program(const std::vector<std::string>& utf8_args) {
  programs.push_back(utf8_args);
  return on_program ? on_program(utf8_args) : 0;
}

// Nothing sleeps; the entries at one index of pauses and pause_screens belong to the same pause.
void TestHost::pause_seconds(int seconds) {
  pauses.push_back(seconds);
  pause_screens.push_back(screen_text());
}

void TestHost::end_program(int status) {
  freeze_screen();
  throw ProgramEnded{status};
}

// A double-width character comes from its left half alone: a range that ends on a left half still
// holds the whole character, one that starts on a right half leaves it out.
std::string screen_cells(int x, int y, int width) {
  std::string out;
  for (int i = x; i < x + width && i < kColumns; ++i) {
    const Cell& c = screen().at(i, y);
    if (c.half == Half::Right) continue;
    append_utf8(out, c.half == Half::Left ? double_glyph(c.code) : single_glyph(static_cast<uint8_t>(c.code)));
  }
  return out;
}

std::string screen_line(int y) {
  std::string out = screen_cells(0, y, kColumns);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> screen_lines() {
  std::vector<std::string> lines;
  for (int y = 0; y < kLines; ++y) lines.push_back(screen_line(y));
  return lines;
}

std::string screen_text() {
  std::string text;
  for (int y = 0; y < kLines; ++y) {
    if (y > 0) text += '\n';
    text += screen_line(y);
  }
  return text;
}

bool screen_has(std::u8string_view text) { return screen_text().find(u8(text)) != std::string::npos; }

std::string u8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace pc::test
