#include "screen.h"

#include <algorithm>
#include <utility>

namespace pc {

namespace {

// The cells of one axis whose centres lie from p1 to p2, cells being size pixels long;
// first > last when there are none.
std::pair<int, int> centres_within(int p1, int p2, int size, int cells) {
  const int half = size / 2;
  const int first = p1 <= half ? 0 : (p1 - half + size - 1) / size;
  const int last = p2 < half ? -1 : std::min((p2 - half) / size, cells - 1);
  return {first, last};
}

}  // namespace

// The cells start blank, white on black.
Screen::Screen() { mark_all(); }

Screen::Screen(const Screen& other) : cells_(other.cells_), plane_(other.plane_) { mark_all(); }

Screen& Screen::operator=(const Screen& other) {
  if (this != &other) {
    cells_ = other.cells_;
    plane_ = other.plane_;
  }
  mark_all();
  return *this;
}

void Screen::store(int x, int y, const Cell& c) {
  Cell& cell = cells_[index(x, y)];
  if (cell == c) return;
  cell = c;
  mark(x, x, y);
}

void Screen::mark(int x1, int x2, int y) {
  RowChange& row = changes_[static_cast<size_t>(y)];
  row.first = static_cast<uint8_t>(std::min<int>(row.first, x1));
  row.last = static_cast<uint8_t>(std::max<int>(row.last, x2));
}

// The cells whose look the rectangle decides: those whose centres it holds.
void Screen::mark_rect(const PlaneRect& r) {
  const auto [x1, x2] = centres_within(r.x1, r.x2, 8, kColumns);
  const auto [y1, y2] = centres_within(r.y1, r.y2, 16, kLines);
  if (x1 > x2) return;
  for (int y = y1; y <= y2; ++y) mark(x1, x2, y);
}

void Screen::mark_all() { changes_.fill(RowChange{0, kColumns - 1}); }

ScreenChanges Screen::take_changes() { return std::exchange(changes_, ScreenChanges{}); }

// A cell about to be written loses its partner half: the partner becomes a blank.
void Screen::unsplit(int x, int y) {
  const Cell& c = cells_[index(x, y)];
  if (c.half == Half::Left && x + 1 < kColumns) {
    const Cell& right = cells_[index(x + 1, y)];
    if (right.half == Half::Right) store(x + 1, y, Cell{' ', right.attr, Half::Single});
  } else if (c.half == Half::Right && x > 0) {
    const Cell& left = cells_[index(x - 1, y)];
    if (left.half == Half::Left) store(x - 1, y, Cell{' ', left.attr, Half::Single});
  }
}

void Screen::put_single(int x, int y, uint8_t code, uint8_t a) {
  if (x < 0 || x >= kColumns || y < 0 || y >= kLines) return;
  unsplit(x, y);
  store(x, y, Cell{code, a, Half::Single});
}

namespace {

// The part of a run of n cells from x that lies on the line: columns from..end-1, the
// run's first skip cells being left of the line.
struct Clipped {
  int from, end;
  size_t skip;
  bool empty() const { return from >= end; }
};

Clipped clip(int x, size_t n) {
  const size_t skip = x < 0 ? std::min(n, static_cast<size_t>(-x)) : 0;
  const int from = std::max(x, 0);
  const int end = from + static_cast<int>(std::min(n - skip, static_cast<size_t>(std::max(kColumns - from, 0))));
  return Clipped{from, end, skip};
}

// Stores cell_at(k) into column from + k of line for every column of the run; the
// columns that changed come back.
template <class CellAt>
RowChange store_run(Cell* line, const Clipped& run, CellAt cell_at) {
  RowChange changed;
  for (int x = run.from; x < run.end; ++x) {
    const Cell c = cell_at(static_cast<size_t>(x - run.from));
    if (line[x] == c) continue;
    line[x] = c;
    changed.first = static_cast<uint8_t>(std::min<int>(changed.first, x));
    changed.last = static_cast<uint8_t>(x);
  }
  return changed;
}

}  // namespace

void Screen::mark(const RowChange& columns, int y) {
  if (columns.any()) mark(columns.first, columns.last, y);
}

// Only the cells at the ends can have a partner outside the run; the halves inside it
// are written over anyway.
void Screen::put_singles(int x, int y, std::string_view codes, uint8_t a) {
  if (y < 0 || y >= kLines) return;
  const Clipped run = clip(x, codes.size());
  if (run.empty()) return;
  codes.remove_prefix(run.skip);
  unsplit(run.from, y);
  unsplit(run.end - 1, y);
  mark(store_run(&cells_[index(0, y)], run,
                 [&](size_t k) { return Cell{static_cast<uint8_t>(codes[k]), a, Half::Single}; }),
       y);
}

void Screen::fill_singles(int x, int y, int n, uint8_t code, uint8_t a) {
  if (y < 0 || y >= kLines || n <= 0) return;
  const Clipped run = clip(x, static_cast<size_t>(n));
  if (run.empty()) return;
  unsplit(run.from, y);
  unsplit(run.end - 1, y);
  const Cell c{code, a, Half::Single};
  mark(store_run(&cells_[index(0, y)], run, [&](size_t) { return c; }), y);
}

void Screen::restore_run(int x, int y, std::span<const Cell> cells) {
  if (y < 0 || y >= kLines) return;
  const Clipped run = clip(x, cells.size());
  if (run.empty()) return;
  cells = cells.subspan(run.skip);
  mark(store_run(&cells_[index(0, y)], run, [&](size_t k) { return cells[k]; }), y);
}

void Screen::put_double(int x, int y, uint16_t code, uint8_t a) {
  if (x < 0 || x + 1 >= kColumns || y < 0 || y >= kLines) return;
  const Cell left{code, a, Half::Left};
  const Cell right{code, a, Half::Right};
  if (at(x, y) == left && at(x + 1, y) == right) return;
  unsplit(x, y);
  unsplit(x + 1, y);
  store(x, y, left);
  store(x + 1, y, right);
}

void Screen::set_attr(int x, int y, uint8_t a) {
  if (x < 0 || x >= kColumns || y < 0 || y >= kLines) return;
  Cell c = at(x, y);
  c.attr = a;
  store(x, y, c);
}

void Screen::clear(uint8_t a) {
  for (int y = 0; y < kLines; ++y) fill_singles(0, y, kColumns, ' ', a);
}

void Screen::scroll_up(int x1, int y1, int x2, int y2, uint8_t a) {
  if (x1 < 0 || y1 < 0 || x2 >= kColumns || y2 >= kLines || x1 > x2 || y1 > y2) return;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x <= x2; ++x) store(x, y, cells_[index(x, y + 1)]);
  }
  for (int x = x1; x <= x2; ++x) store(x, y2, Cell{' ', a, Half::Single});
  // Halves cut off at the edges of the region would be orphans: blank them.
  for (int y = y1; y <= y2; ++y) {
    const Cell& first = cells_[index(x1, y)];
    if (first.half == Half::Right) store(x1, y, Cell{' ', first.attr, Half::Single});
    const Cell& last = cells_[index(x2, y)];
    if (last.half == Half::Left) store(x2, y, Cell{' ', last.attr, Half::Single});
  }
}

void Screen::plane_clear() {
  for (const PlaneRect& r : plane_) mark_rect(r);
  plane_.clear();
}

void Screen::plane_fill(const PlaneRect& r) {
  plane_.push_back(r);
  mark_rect(r);
}

int Screen::plane_colour_at(int x, int y) const {
  const int px = x * 8 + 4;
  const int py = y * 16 + 8;
  for (auto it = plane_.rbegin(); it != plane_.rend(); ++it) {
    if (px >= it->x1 && px <= it->x2 && py >= it->y1 && py <= it->y2) return it->colour;
  }
  return -1;
}

// A later rectangle covers an earlier one.
std::array<int16_t, kColumns> Screen::plane_colours(int y) const {
  std::array<int16_t, kColumns> colours;
  colours.fill(-1);
  for (const PlaneRect& r : plane_) {
    const auto [y1, y2] = centres_within(r.y1, r.y2, 16, kLines);
    if (y < y1 || y > y2) continue;
    const auto [x1, x2] = centres_within(r.x1, r.x2, 8, kColumns);
    for (int x = x1; x <= x2; ++x) colours[static_cast<size_t>(x)] = r.colour;
  }
  return colours;
}

}  // namespace pc
