// The screen's cells as bytes for a UTF-8 terminal: each flush sends only what
// changed since the last one, and looks only at the cells the screen says changed.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "ambiguous.h"
#include "console.h"
#include "screen.h"

namespace pc {

// The look of a terminal cell: ANSI colour digits (0-7, 9 for the terminal's own)
// and the two attributes a terminal can show besides colour.
struct Pen {
  uint8_t fg = 9;
  uint8_t bg = 9;
  bool blink = false;
  bool underline = false;
  // One comparison of the four bytes: the writer compares pens for every cell.
  bool operator==(const Pen& other) const { return std::bit_cast<uint32_t>(*this) == std::bit_cast<uint32_t>(other); }
};
static_assert(sizeof(Pen) == 4);

// One cell as it appears: a glyph covering one cell, or both halves of a wide one.
struct Shown {
  enum class Part : uint8_t { Single, Left, Right };
  char32_t glyph = ' ';
  Pen pen;
  Part part = Part::Single;
  bool operator==(const Shown&) const = default;
};

using Row = std::array<Shown, kColumns>;
using Frame = std::array<Row, kLines>;

// Into the DEC line-drawing set, and back to UTF-8 in the terminal's own set.
inline constexpr char kLineDrawingOn[] = "\033%@\033(0";
inline constexpr char kLineDrawingOff[] = "\033(B\033%G";

class TermWriter {
 public:
  // The bytes that bring the terminal from the last frame to this screen and cursor.
  // Takes the screen's changes: this writer is the one that shows the screen.
  std::string flush(Screen& screen, const Console& console);
  // The next flush repaints everything: the terminal's contents are unknown.
  void invalidate() { valid_ = false; }
  // A bell goes out with the next flush.
  void ring_bell() { bell_ = true; }
  // A terminal that draws ambiguous characters wide gets the frame lines in the DEC
  // line-drawing set, which it draws one cell wide. Each flush ends back in UTF-8 and
  // the terminal's own set.
  void set_ambiguous_width(AmbiguousWidth width);

 private:
  RowChange still_changed(const Screen& screen, int y, RowChange change) const;
  void keep_drawn(const Screen& screen, int y, const RowChange& change);
  void update_row(const Screen& screen, int y, const RowChange& change, bool all);
  void draw_row(int y, const Row& next, int from, int to, bool all);
  struct Blanks;
  Blanks blanks_from(const Row& next, int x, int to, int y, bool all) const;
  bool goes_out_as_typed(int x, int y, const Shown& cell) const;
  void erase(int x, int y, int cells, const Pen& pen);
  bool draw(int x, int y, const Shown& cell);
  void put_glyph(char32_t glyph);
  void fill_gap(int x, int y, const Row& next);
  struct Move;
  Move shortest_move(int x, int y) const;
  void append_move(int x, int y, const Move& move);
  void move_to(int x, int y);
  void advance(int cells);
  void use_pen(const Pen& pen);
  void show_cursor(bool visible);
  void place_cursor(const Console& console);

  std::string out_;
  Frame shown_{};
  // The screen's cells and plane as shown_ shows them.
  std::array<Cell, kColumns * kLines> drawn_cells_{};
  std::vector<PlaneRect> drawn_plane_;
  bool valid_ = false;
  bool bell_ = false;
  AmbiguousWidth ambiguous_ = AmbiguousWidth::Narrow;
  bool line_drawing_ = false;  // the DEC line-drawing set is in use
  std::optional<Pen> pen_;  // the terminal's pen, when known
  bool cursor_known_ = false;
  int cursor_x_ = 0, cursor_y_ = 0;
  std::optional<bool> cursor_visible_;
  std::optional<CursorShape> cursor_shape_;
};

// The screen as coloured UTF-8 lines for the terminal's main screen after the
// program ends: rows 0 to the last one with something on it (at least to
// last_row), trailing blanks dropped, white text and black ground in the
// terminal's own colours, each line ended with "\r\n"; the frame lines as the
// writer sends them to a terminal of that width.
std::string plain_screen(const Screen& screen, int last_row, AmbiguousWidth width = AmbiguousWidth::Narrow);

}  // namespace pc
