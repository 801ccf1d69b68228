// Key events of the PC keyboard and the three ways the system reads them:
// console codes, field-input codes while the assignment is in force, raw BIOS words.
#pragma once

#include <cstdint>

namespace pc {

enum class Key : uint8_t {
  Byte,  // an ordinary byte: a character, a control code, half of a Shift-JIS pair
  Return,
  Esc,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Ins,
  Del,
  RollUp,    // PageDown on a modern keyboard
  RollDown,  // PageUp
  Home,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  PasteEnd,  // the end of a pasted text; never handed to the programs
};

struct KeyEvent {
  Key key = Key::Byte;
  uint8_t byte = 0;     // for Key::Byte
  bool pasted = false;  // a byte of pasted text, not a key the user pressed
  bool operator==(const KeyEvent&) const = default;
};

inline KeyEvent byte_key(uint8_t b) { return KeyEvent{Key::Byte, b}; }
inline KeyEvent named_key(Key k) { return KeyEvent{k, 0}; }
inline KeyEvent pasted_byte(uint8_t b) { return KeyEvent{Key::Byte, b, true}; }

// Scan codes of the raw reading for the keys that give no character code.
namespace scan {
constexpr int kIns = 0x38;
constexpr int kDel = 0x39;
constexpr int kUp = 0x3A;
constexpr int kLeft = 0x3B;
constexpr int kRight = 0x3C;
constexpr int kDown = 0x3D;
constexpr int kRollUp = 0x36;
constexpr int kRollDown = 0x37;
constexpr int kF1 = 0x62;  // f·1 to f·10 follow on
constexpr int kF2 = 0x63;
constexpr int kF3 = 0x64;
constexpr int kF4 = 0x65;
}  // namespace scan

// The console code of a key, or -1 when the key gives none in that assignment.
int console_code(KeyEvent e, bool field_assignment);
// The raw reading: scan code in the high byte, character code in the low byte.
uint16_t raw_code(KeyEvent e);

// Called each time the program is about to wait for a key, before it waits: what came in
// meanwhile (a background program's message) is said there. Its own key waits do not
// call it again.
using KeyWaitHook = void (*)();
void set_key_wait_hook(KeyWaitHook hook);

// Pasted text goes only where text is typed: getch and read_raw drop it, getch_text
// hands it out like typed keys.
class Keyboard {
 public:
  // One key without echo, as the console assignment in force delivers it.
  int getch();
  // The same for a place where text is typed: a paste comes as its characters.
  int getch_text();
  // Drops the rest of the paste the last key came from, when it does not fit.
  void drop_rest_of_paste();
  // One key as the keyboard BIOS delivers it.
  uint16_t read_raw();
  bool key_waiting();

  void set_field_assignment(bool on) { field_assignment_ = on; }
  bool field_assignment() const { return field_assignment_; }

 private:
  KeyEvent next_key(bool text_wanted);
  int next_code(bool text_wanted);

  bool field_assignment_ = false;
  bool last_pasted_ = false;
  bool dropping_paste_ = false;
};

}  // namespace pc
