// The PC's text screen: 80 x 25 cells of {code, attribute, half}, and the graphics
// plane behind it, kept as filled rectangles. The screen notes which cells of each row
// changed, so that the terminal writer looks at those only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pc {

constexpr int kColumns = 80;
constexpr int kLines = 25;

// Attribute byte of a cell, as the PC's text attribute RAM holds it.
namespace attr {
constexpr uint8_t kVisible = 0x01;
constexpr uint8_t kBlink = 0x02;
constexpr uint8_t kReverse = 0x04;
constexpr uint8_t kUnderline = 0x08;
constexpr uint8_t kVerticalLine = 0x10;
constexpr uint8_t kColourShift = 5;  // bits 5-7: blue, red, green
constexpr uint8_t kWhite = 0xE1;     // white normal text
inline int colour(uint8_t a) { return a >> kColourShift; }
}  // namespace attr

enum class Half : uint8_t { Single, Left, Right };

// A double-width character keeps its whole Shift-JIS code in both halves.
struct Cell {
  uint16_t code = ' ';
  uint8_t attr = attr::kWhite;
  Half half = Half::Single;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 4);

// One filled rectangle of the graphics plane, in pixels (8 x 16 per cell), inclusive.
struct PlaneRect {
  int x1, y1, x2, y2;
  uint8_t colour;   // colour code 0-7
  uint8_t pattern;  // fill pattern number
  bool operator==(const PlaneRect&) const = default;
};

// The columns of one row that changed since the changes were last taken: first to
// last, inclusive; none when first > last.
struct RowChange {
  uint8_t first = kColumns;
  uint8_t last = 0;
  bool any() const { return first <= last; }
  bool operator==(const RowChange&) const = default;
};
using ScreenChanges = std::array<RowChange, kLines>;

class Screen {
 public:
  // A new screen, or a copy, has changed everywhere: nothing has shown it yet.
  Screen();
  Screen(const Screen& other);
  Screen& operator=(const Screen& other);

  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }

  // Writing over either half of a double-width character blanks its other half.
  void put_single(int x, int y, uint8_t code, uint8_t attr);
  // One put_single after another from x on, those past the line's end dropped.
  void put_singles(int x, int y, std::string_view codes, uint8_t attr);
  // n put_single of the same code from x on, those outside the line dropped.
  void fill_singles(int x, int y, int n, uint8_t code, uint8_t attr);
  void put_double(int x, int y, uint16_t code, uint8_t attr);  // needs x <= 78
  void set_attr(int x, int y, uint8_t attr);
  // Puts a cell back exactly as saved (window restore); no fix-up of halves.
  void restore(int x, int y, const Cell& c) { store(x, y, c); }
  // One restore after another from x on, those outside the line dropped.
  void restore_run(int x, int y, std::span<const Cell> cells);

  void clear(uint8_t attr);
  // Moves lines y1+1..y2 of columns x1..x2 up one line and blanks line y2 in attr.
  void scroll_up(int x1, int y1, int x2, int y2, uint8_t attr);

  void plane_clear();
  void plane_fill(const PlaneRect& r);
  const std::vector<PlaneRect>& plane() const { return plane_; }
  // Colour of the plane behind a cell (the rectangle holding the cell's centre), or -1.
  int plane_colour_at(int x, int y) const;
  // plane_colour_at of each cell of line y.
  std::array<int16_t, kColumns> plane_colours(int y) const;

  // The cells written with another content or look since the last call, and the cells
  // a plane rectangle came or went behind; afterwards there are none.
  ScreenChanges take_changes();

 private:
  static int index(int x, int y) { return y * kColumns + x; }
  void store(int x, int y, const Cell& c);
  void mark(int x1, int x2, int y);
  void mark(const RowChange& columns, int y);
  void mark_rect(const PlaneRect& r);
  void mark_all();
  void unsplit(int x, int y);

  std::array<Cell, kColumns * kLines> cells_;
  std::vector<PlaneRect> plane_;
  ScreenChanges changes_;
};

}  // namespace pc
