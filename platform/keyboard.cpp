#include "keyboard.h"

#include "machine.h"

namespace pc {

namespace {

constexpr uint16_t raw(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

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
    case Key::RollUp: return raw(0x36, 0);
    case Key::RollDown: return raw(0x37, 0);
    case Key::Ins: return raw(0x38, 0);
    case Key::Del: return raw(0x39, 0);
    case Key::Up: return raw(0x3A, 0);
    case Key::Left: return raw(0x3B, 0);
    case Key::Right: return raw(0x3C, 0);
    case Key::Down: return raw(0x3D, 0);
    case Key::Home: return raw(0x3E, 0);
    case Key::Byte: break;
    default: return raw(static_cast<uint8_t>(0x62 + (static_cast<int>(e.key) - static_cast<int>(Key::F1))), 0);
  }
  const uint8_t b = e.byte;
  if (b == ' ') return raw(0x34, b);
  if (b == '-') return raw(0x0B, b);
  if (b >= '1' && b <= '9') return raw(static_cast<uint8_t>(b - '0'), b);
  if (b == '0') return raw(0x0A, b);
  return raw(0x00, b);
}

int Keyboard::getch() {
  for (;;) {
    const int code = console_code(host().wait_key(), field_assignment_);
    if (code >= 0) return code;
  }
}

uint16_t Keyboard::read_raw() { return raw_code(host().wait_key()); }

bool Keyboard::key_waiting() { return host().key_waiting(); }

}  // namespace pc
