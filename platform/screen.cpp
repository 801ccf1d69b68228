#include "screen.h"

namespace pc {

Screen::Screen() { clear(attr::kWhite); }

// A cell about to be written loses its partner half: the partner becomes a blank.
void Screen::unsplit(int x, int y) {
  Cell& c = cells_[index(x, y)];
  if (c.half == Half::Left && x + 1 < kColumns) {
    Cell& right = cells_[index(x + 1, y)];
    if (right.half == Half::Right) right = Cell{' ', right.attr, Half::Single};
  } else if (c.half == Half::Right && x > 0) {
    Cell& left = cells_[index(x - 1, y)];
    if (left.half == Half::Left) left = Cell{' ', left.attr, Half::Single};
  }
}

void Screen::put_single(int x, int y, uint8_t code, uint8_t a) {
  if (x < 0 || x >= kColumns || y < 0 || y >= kLines) return;
  unsplit(x, y);
  cells_[index(x, y)] = Cell{code, a, Half::Single};
}

void Screen::put_double(int x, int y, uint16_t code, uint8_t a) {
  if (x < 0 || x + 1 >= kColumns || y < 0 || y >= kLines) return;
  unsplit(x, y);
  unsplit(x + 1, y);
  cells_[index(x, y)] = Cell{code, a, Half::Left};
  cells_[index(x + 1, y)] = Cell{code, a, Half::Right};
}

void Screen::set_attr(int x, int y, uint8_t a) {
  if (x < 0 || x >= kColumns || y < 0 || y >= kLines) return;
  cells_[index(x, y)].attr = a;
}

void Screen::clear(uint8_t a) { cells_.fill(Cell{' ', a, Half::Single}); }

void Screen::scroll_up(int x1, int y1, int x2, int y2, uint8_t a) {
  if (x1 < 0 || y1 < 0 || x2 >= kColumns || y2 >= kLines || x1 > x2 || y1 > y2) return;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x <= x2; ++x) cells_[index(x, y)] = cells_[index(x, y + 1)];
  }
  for (int x = x1; x <= x2; ++x) cells_[index(x, y2)] = Cell{' ', a, Half::Single};
  // Halves cut off at the edges of the region would be orphans: blank them.
  for (int y = y1; y <= y2; ++y) {
    Cell& first = cells_[index(x1, y)];
    if (first.half == Half::Right) first = Cell{' ', first.attr, Half::Single};
    Cell& last = cells_[index(x2, y)];
    if (last.half == Half::Left) last = Cell{' ', last.attr, Half::Single};
  }
}

int Screen::plane_colour_at(int x, int y) const {
  const int px = x * 8 + 4;
  const int py = y * 16 + 8;
  for (auto it = plane_.rbegin(); it != plane_.rend(); ++it) {
    if (px >= it->x1 && px <= it->x2 && py >= it->y1 && py <= it->y2) return it->colour;
  }
  return -1;
}

}  // namespace pc
