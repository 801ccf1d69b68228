// The console stream ("standard output" of the PC programs): text and escape
// sequences interpreted into the screen's cells, with the visible cursor and a
// line input with echo.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

class Screen;

enum class CursorShape : uint8_t { Blinking, Steady };

class Console {
 public:
  void write(std::string_view bytes);
  void put(char c);
  int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  int vprintf(const char* fmt, va_list ap) __attribute__((format(printf, 2, 0)));

  // The visible cursor, 0-based; the toolkit keeps it in step with its own cursors.
  int x() const { return x_; }
  int y() const { return y_; }
  void move_to(int x, int y);
  bool cursor_visible() const { return visible_; }
  void set_cursor_visible(bool on) { visible_ = on; }
  CursorShape cursor_shape() const { return shape_; }
  void set_cursor_shape(CursorShape s) { shape_ = s; }

  uint8_t attribute() const { return attr_; }
  void set_attribute(uint8_t a) { attr_ = a; }
  bool function_key_line() const { return function_key_line_; }

  // Reads a line with echo and BS editing until Return; the line end is not kept.
  // At most size - 1 bytes are taken; a Shift-JIS pair is never split.
  void read_line(char* buf, int size);

  void reset();

 private:
  void step(Screen& screen, uint8_t b);
  size_t put_plain(Screen& screen, std::string_view bytes);
  void text_byte(Screen& screen, uint8_t b);
  void escape_byte(Screen& screen, uint8_t b);
  void csi_final(Screen& screen, uint8_t final_byte);
  void sgr(std::span<const int> params);
  void set_mode(bool private_gt, bool private_q, int mode, bool set);
  void erase_display(Screen& screen, int how);
  void erase_line(Screen& screen, int how);
  void newline(Screen& screen);
  void carry_out_wrap(Screen& screen);

  int x_ = 0, y_ = 0;
  bool visible_ = true;
  CursorShape shape_ = CursorShape::Blinking;
  uint8_t attr_ = 0xE1;
  bool wrap_pending_ = false;
  bool function_key_line_ = true;
  int saved_x_ = 0, saved_y_ = 0;
  long scrolls_ = 0;  // screen scrolls so far, to follow echoed text upwards

  // The bytes of a sequence kept between ESC [ and its final byte; the rest are dropped.
  static constexpr size_t kMaxSequence = 32;
  enum class State : uint8_t { Text, Escape, Csi };
  State state_ = State::Text;
  std::array<char, kMaxSequence> sequence_{};
  uint8_t sequence_size_ = 0;
  uint8_t lead_ = 0;
};

}  // namespace pc
