/*
 * Fetches key events from the host and turns each into a console code or a raw word. getch,
 * getch_text and read_raw all go through next_key, which runs the key-wait hook, blocks in the
 * host and filters pasted bytes; the first two then map the event with console_code, read_raw with
 * raw_code. The paste flags live in the Keyboard and carry over from one read to the next, while
 * the hook and its guard flag are shared by the whole process.
 */
#include "keyboard.h"

#include "dosfile.h"
#include "machine.h"

namespace pc {

namespace {

// raw(0x1C, 13) gives 0x1C0D.
constexpr uint16_t raw(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

KeyWaitHook key_wait_hook = nullptr;
bool in_key_wait_hook = false;

// Kept across the hook's own key waits, and given back should the test backend's end of
// script unwind through them.
class InKeyWaitHook {
 public:
  InKeyWaitHook() { in_key_wait_hook = true; }
  ~InKeyWaitHook() { in_key_wait_hook = false; }
  InKeyWaitHook(const InKeyWaitHook&) = delete;
  InKeyWaitHook& operator=(const InKeyWaitHook&) = delete;
};

void before_key_wait() {
  // A hook that reads a key comes back here through next_key; without the flag it would call
  // itself without end.
  if (key_wait_hook == nullptr || in_key_wait_hook) return;
  const InKeyWaitHook in_hook;
  key_wait_hook();
}

}  // namespace

int console_code(KeyEvent e, bool field) {
  switch (e.key) {
    case Key::Byte: return e.byte;
    case Key::Return: return 13;
    case Key::Esc: return 27;
    case Key::Tab: return 9;
    case Key::Backspace: return 8;
    case Key::Up: return field ? 5 : 11;
    case Key::Down: return field ? 24 : 10;
    case Key::Left: return field ? 19 : 8;
    case Key::Right: return field ? 4 : 12;
    case Key::Ins: return field ? 22 : -1;
    case Key::Del: return field ? 7 : 127;
    case Key::RollUp: return field ? 18 : -1;
    case Key::RollDown: return field ? 3 : -1;
    default: return -1;  // HOME and the function keys reach the programs only raw
  }
}

uint16_t raw_code(KeyEvent e) {
  switch (e.key) {
    case Key::Return: return raw(0x1C, 13);
    case Key::Esc: return raw(0x00, 27);
    case Key::Tab: return raw(0x0F, 9);
    case Key::Backspace: return raw(0x0E, 8);
    case Key::RollUp: return raw(scan::kRollUp, 0);
    case Key::RollDown: return raw(scan::kRollDown, 0);
    case Key::Ins: return raw(scan::kIns, 0);
    case Key::Del: return raw(scan::kDel, 0);
    case Key::Up: return raw(scan::kUp, 0);
    case Key::Left: return raw(scan::kLeft, 0);
    case Key::Right: return raw(scan::kRight, 0);
    case Key::Down: return raw(scan::kDown, 0);
    case Key::Home: return raw(0x3E, 0);
    case Key::Byte: break;
    // Needs its own case: it follows F10 in the enum, so the default would make it 0x6C00, one
    // past the function keys.
    case Key::PasteEnd: return 0;
    // Relies on F1 to F10 being consecutive in Key: F3 gives 0x62 + 2, so 0x6400.
    default: return raw(static_cast<uint8_t>(scan::kF1 + (static_cast<int>(e.key) - static_cast<int>(Key::F1))), 0);
  }
  const uint8_t b = e.byte;
  if (b == ' ') return raw(0x34, b);
  if (b == '-') return raw(0x0B, b);
  // '7' becomes 0x0737; '0' comes after '9' with scan code 0x0A, and a letter has scan code 0.
  if (b >= '1' && b <= '9') return raw(static_cast<uint8_t>(b - '0'), b);
  if (b == '0') return raw(0x0A, b);
  return raw(0x00, b);
}

namespace {

bool is_control_code(uint8_t b) { return b < 0x20 || b == 0x7F; }

}  // namespace

// CR, TAB, ESC and the other control codes inside a paste never act as keys.
KeyEvent Keyboard::next_key(bool text_wanted) {
  for (;;) {
    forget_listings();  // a key starts a new command: the directories may have changed meanwhile
    before_key_wait();
    const KeyEvent e = host().wait_key();
    if (e.key == Key::PasteEnd) {
      dropping_paste_ = false;
      continue;
    }
    // Once dropping has begun it lasts until PasteEnd, across calls; keys the user presses are not
    // pasted and still pass.
    if (e.pasted && (!text_wanted || dropping_paste_ || is_control_code(e.byte))) continue;
    last_pasted_ = e.pasted;
    return e;
  }
}

void set_key_wait_hook(KeyWaitHook hook) { key_wait_hook = hook; }

int Keyboard::next_code(bool text_wanted) {
  for (;;) {
    // Keys without a code, such as HOME, are swallowed here and the wait goes on, so callers never
    // see -1.
    const int code = console_code(next_key(text_wanted), field_assignment_);
    if (code >= 0) return code;
  }
}

int Keyboard::getch() { return next_code(false); }

int Keyboard::getch_text() { return next_code(true); }

void Keyboard::drop_rest_of_paste() {
  // After a typed key the flag stays clear, or it would swallow the next paste whole.
  if (last_pasted_) dropping_paste_ = true;
}

uint16_t Keyboard::read_raw() { return raw_code(next_key(false)); }

bool Keyboard::key_waiting() { return host().key_waiting(); }

}  // namespace pc
