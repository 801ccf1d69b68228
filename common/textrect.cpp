// Rectangles of cells saved into a buffer, put back, and moved.
#include <algorithm>
#include <array>
#include <span>

#include "common/toolkit.h"
#include "platform/machine.h"

namespace {

// A rectangle cut to the screen, 0-based and inclusive.
struct Rect {
  int x1, y1, x2, y2;
  bool empty() const { return x2 < x1 || y2 < y1; }
  int width() const { return x2 - x1 + 1; }
};

// Takes 1-based inclusive corners. Columns -3 to 5 become 0 to 4; a rectangle wholly off the
// screen comes out with its ends crossed, which empty() reports.
Rect on_screen(int x1, int y1, int x2, int y2) {
  return Rect{std::max(x1, 1) - 1, std::max(y1, 1) - 1, std::min(x2, pc::kColumns) - 1, std::min(y2, pc::kLines) - 1};
}

// Low byte first, as get16 reads it back: 0x1234 is stored as 34 12.
void put16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

unsigned get16(const uint8_t* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }

pc::Half half_from(unsigned v) {
  switch (v) {
    case 1: return pc::Half::Left;
    case 2: return pc::Half::Right;
    default: return pc::Half::Single;
  }
}

// Keeps the cell's attribute, so only the broken character disappears and the colours stay.
void blank(int x, int y) {
  const pc::Cell& c = pc::screen().at(x, y);
  pc::screen().restore(x, y, pc::Cell{' ', c.attr, pc::Half::Single});
}

// Cells put back beside cells that changed since they were saved may be halves
// without their partner: those become blanks.
void repair_halves(int y, int x1, int x2) {
  // One column more on each side, because overwriting the edge of a run can orphan the half just
  // outside it.
  const int from = std::max(x1 - 1, 0);
  const int to = std::min(x2 + 1, pc::kColumns - 1);
  const pc::Screen& screen = pc::screen();
  for (int x = from; x <= to; ++x) {
    const pc::Half h = screen.at(x, y).half;
    const bool partnered = h == pc::Half::Left    ? x + 1 < pc::kColumns && screen.at(x + 1, y).half == pc::Half::Right
                           : h == pc::Half::Right ? x > 0 && screen.at(x - 1, y).half == pc::Half::Left
                                                  : true;
    // One pass is enough: a half is blanked only when its neighbour is not its partner, so
    // blanking it cannot orphan another.
    if (!partnered) blank(x, y);
  }
}

}  // namespace

// Cells off the screen take no room in the buffer. textget and textput cut the rectangle the same
// way, so a buffer has to be put back with the coordinates it was saved with.
size_t textsize(int x1, int y1, int x2, int y2) {
  const Rect r = on_screen(x1, y1, x2, y2);
  if (r.empty()) return 0;
  return kTextCellBytes * static_cast<size_t>(r.width()) * static_cast<size_t>(r.y2 - r.y1 + 1);
}

void textget(int x1, int y1, int x2, int y2, uint8_t* buf) {
  const Rect r = on_screen(x1, y1, x2, y2);
  if (r.empty() || buf == nullptr) return;
  const size_t line_bytes = kTextCellBytes * static_cast<size_t>(r.width());
  const pc::Screen& screen = pc::screen();
  for (int y = r.y1; y <= r.y2; ++y) {
    uint8_t* codes = buf + line_bytes * static_cast<size_t>(y - r.y1);
    // Each line holds all its character codes in the first half and all its attribute words in the
    // second.
    uint8_t* attrs = codes + line_bytes / 2;
    for (int x = r.x1; x <= r.x2; ++x) {
      const pc::Cell& c = screen.at(x, y);
      const size_t at = 2 * static_cast<size_t>(x - r.x1);
      put16(codes + at, c.code);
      // The attribute sits in the low byte and the half in the high byte, where textput looks for
      // them.
      put16(attrs + at, static_cast<unsigned>(c.attr) | static_cast<unsigned>(c.half) << 8);
    }
  }
}

void textgetf(int x1, int y1, int x2, int y2, uint8_t* buf) { textget(x1, y1, x2, y2, buf); }

void textput(int x1, int y1, int x2, int y2, const uint8_t* buf) {
  const Rect r = on_screen(x1, y1, x2, y2);
  if (r.empty() || buf == nullptr) return;
  const size_t line_bytes = kTextCellBytes * static_cast<size_t>(r.width());
  pc::Screen& screen = pc::screen();
  for (int y = r.y1; y <= r.y2; ++y) {
    const uint8_t* codes = buf + line_bytes * static_cast<size_t>(y - r.y1);
    const uint8_t* attrs = codes + line_bytes / 2;
    std::array<pc::Cell, pc::kColumns> line;
    for (size_t k = 0; k < static_cast<size_t>(r.width()); ++k) {
      const unsigned word = get16(attrs + 2 * k);
      line[k] = pc::Cell{static_cast<uint16_t>(get16(codes + 2 * k)), static_cast<uint8_t>(word & 0xFF), half_from(word >> 8)};
    }
    screen.restore_run(r.x1, y, std::span(line).first(static_cast<size_t>(r.width())));
    // Done once the whole run is in place, since a half put earlier would still lack its partner.
    repair_halves(y, r.x1, r.x2);
  }
}

void textputf(int x1, int y1, int x2, int y2, const uint8_t* buf) { textput(x1, y1, x2, y2, buf); }

void textmove(int x1, int y1, int x2, int y2, int nx, int ny) {
  const Rect r = on_screen(x1, y1, x2, y2);
  if (r.empty()) return;
  const bool downwards = ny > y1;
  for (int i = 0; i <= r.y2 - r.y1; ++i) {
    const int y = downwards ? r.y2 - i : r.y1 + i;
    const int to_y = ny - 1 + (y - (y1 - 1));
    if (to_y < 0 || to_y >= pc::kLines) continue;
    // The line is copied out whole before it is written, which lets source and target overlap
    // sideways.
    std::array<pc::Cell, pc::kColumns> line;
    for (int x = r.x1; x <= r.x2; ++x) line[static_cast<size_t>(x - r.x1)] = pc::screen().at(x, y);
    const int to_x1 = nx - 1 + (r.x1 - (x1 - 1));
    pc::screen().restore_run(to_x1, to_y, std::span(line).first(static_cast<size_t>(r.width())));
    repair_halves(to_y, std::max(to_x1, 0), std::min(to_x1 + r.width() - 1, pc::kColumns - 1));
  }
}
