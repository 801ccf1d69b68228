// Pop-up windows that save and restore what they cover, and the frame lines.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

// The graphic codes of the frame lines.
namespace frame {
constexpr uint8_t kHorizontal = 0x95;
constexpr uint8_t kVertical = 0x96;
constexpr uint8_t kTopLeft = 0x98;
constexpr uint8_t kTopRight = 0x99;
constexpr uint8_t kBottomLeft = 0x9A;
constexpr uint8_t kBottomRight = 0x9B;
constexpr uint8_t kCurvedTopLeft = 0x9C;
constexpr uint8_t kCurvedTopRight = 0x9D;
constexpr uint8_t kCurvedBottomLeft = 0x9E;
constexpr uint8_t kCurvedBottomRight = 0x9F;
constexpr uint8_t kCross = 0x8F;
constexpr uint8_t kTeeUp = 0x90;    // ┴
constexpr uint8_t kTeeDown = 0x91;  // ┬
constexpr uint8_t kTeeLeft = 0x92;  // ┤
constexpr uint8_t kTeeRight = 0x93; // ├
constexpr uint8_t kDoubleHorizontal = 0xE0;
constexpr uint8_t kDoubleTeeRight = 0xE1;  // ╞
constexpr uint8_t kDoubleCross = 0xE2;     // ╪
constexpr uint8_t kDoubleTeeLeft = 0xE3;   // ╡
}  // namespace frame

bool joining = false;

uint8_t cell_attr(int code) { return static_cast<uint8_t>(coloratr(code) & 0xFF); }
uint8_t current_attr() { return static_cast<uint8_t>(Act.atr & 0xFF); }

// 1-based screen position; cells outside the screen are skipped.
void put(int x, int y, uint8_t code, uint8_t attr) { pc::screen().put_single(x - 1, y - 1, code, attr); }
void shade(int x, int y, uint8_t attr) { pc::screen().set_attr(x - 1, y - 1, attr); }

void draw_box(int x1, int y1, int x2, int y2, bool curved, uint8_t attr) {
  // fill_singles counts columns from 0, so x1 as it stands already means the cell right of the
  // corner. With x1 = 10 and x2 = 20 it fills nine cells, columns 11 to 19.
  pc::screen().fill_singles(x1, y1 - 1, x2 - x1 - 1, frame::kHorizontal, attr);
  pc::screen().fill_singles(x1, y2 - 1, x2 - x1 - 1, frame::kHorizontal, attr);
  for (int y = y1 + 1; y < y2; ++y) {
    put(x1, y, frame::kVertical, attr);
    put(x2, y, frame::kVertical, attr);
  }
  put(x1, y1, curved ? frame::kCurvedTopLeft : frame::kTopLeft, attr);
  put(x2, y1, curved ? frame::kCurvedTopRight : frame::kTopRight, attr);
  put(x1, y2, curved ? frame::kCurvedBottomLeft : frame::kBottomLeft, attr);
  put(x2, y2, curved ? frame::kCurvedBottomRight : frame::kBottomRight, attr);
}

// A row of a window blanked, its end cells in the edge's colour.
void blank_row(pc::Screen& screen, int x1, int x2, int y, uint8_t edge, uint8_t middle) {
  screen.put_single(x1 - 1, y - 1, ' ', edge);
  screen.fill_singles(x1, y - 1, x2 - x1 - 1, ' ', middle);
  screen.put_single(x2 - 1, y - 1, ' ', edge);
}

bool too_small(int x1, int y1, int x2, int y2) { return x2 - x1 < 2 || y2 - y1 < 2; }

// ---- joining lines

// The arms of a line cell: which neighbours it reaches, and whether its horizontal
// arms are double.
struct Arms {
  bool up = false, down = false, left = false, right = false, doubled = false;
  bool any() const { return up || down || left || right; }
};

// Curved corners give the same arms as square ones, so the curve is lost once such a cell goes
// through code_of. Characters that are no frame line get no arms, which put_line_cell takes as
// nothing to join.
Arms arms_of(uint16_t code) {
  using namespace frame;
  switch (code) {
    case kHorizontal: return {false, false, true, true, false};
    case kVertical: return {true, true, false, false, false};
    case kTopLeft:
    case kCurvedTopLeft: return {false, true, false, true, false};
    case kTopRight:
    case kCurvedTopRight: return {false, true, true, false, false};
    case kBottomLeft:
    case kCurvedBottomLeft: return {true, false, false, true, false};
    case kBottomRight:
    case kCurvedBottomRight: return {true, false, true, false, false};
    case kCross: return {true, true, true, true, false};
    case kTeeUp: return {true, false, true, true, false};
    case kTeeDown: return {false, true, true, true, false};
    case kTeeLeft: return {true, true, true, false, false};
    case kTeeRight: return {true, true, false, true, false};
    case kDoubleHorizontal: return {false, false, true, true, true};
    case kDoubleTeeRight: return {true, true, false, true, true};
    case kDoubleCross: return {true, true, true, true, true};
    case kDoubleTeeLeft: return {true, true, true, false, true};
    default: return {};
  }
}

// The double-line set has only ═ ╞ ╪ ╡; other shapes fall back to single lines.
uint8_t double_code_of(const Arms& a) {
  using namespace frame;
  if (!a.up && !a.down && a.left && a.right) return kDoubleHorizontal;
  if (a.up && a.down && a.left && a.right) return kDoubleCross;
  if (a.up && a.down && a.right && !a.left) return kDoubleTeeRight;
  if (a.up && a.down && a.left && !a.right) return kDoubleTeeLeft;
  return 0;
}

uint8_t code_of(const Arms& a) {
  using namespace frame;
  if (a.doubled) {
    if (const uint8_t d = double_code_of(a)) return d;
  }
  // Each arm is one bit: up 8, down 4, left 2, right 1. A vertical line (8 + 4) met by a line
  // leaving to the right (1) gives 0b1101, the tee ├.
  const int key = (a.up ? 8 : 0) | (a.down ? 4 : 0) | (a.left ? 2 : 0) | (a.right ? 1 : 0);
  switch (key) {
    case 0b0011: return kHorizontal;
    case 0b1100: return kVertical;
    case 0b0101: return kTopLeft;
    case 0b0110: return kTopRight;
    case 0b1001: return kBottomLeft;
    case 0b1010: return kBottomRight;
    case 0b1111: return kCross;
    case 0b1011: return kTeeUp;
    case 0b0111: return kTeeDown;
    case 0b1110: return kTeeLeft;
    case 0b1101: return kTeeRight;
    // The cases above cover every set of two or more arms, so just a lone arm or none comes here
    // and is drawn as a straight line.
    default: return a.left || a.right ? kHorizontal : kVertical;
  }
}

// A line cell laid over what the screen holds: plain, or joined with a line already there.
void put_line_cell(int x, int y, const Arms& line, uint8_t plain) {
  if (x < 1 || x > pc::kColumns || y < 1 || y > pc::kLines) return;
  const pc::Cell& old = pc::screen().at(x - 1, y - 1);
  // Half of a double-width character is never taken for a line, whatever its code, so it is
  // overwritten with the plain shape.
  const Arms there = old.half == pc::Half::Single ? arms_of(old.code) : Arms{};
  if (!joining || !there.any()) {
    put(x, y, plain, current_attr());
    return;
  }
  Arms joined;
  joined.up = there.up || line.up;
  joined.down = there.down || line.down;
  joined.left = there.left || line.left;
  joined.right = there.right || line.right;
  // Doubling sticks: a single vertical drawn across ═ is not double itself, yet the cell becomes ╪
  // because the old line was.
  joined.doubled = there.doubled || line.doubled;
  put(x, y, code_of(joined), current_attr());
}

// ---- windows

// The area inside the frame, or the whole rectangle without one; 0-based, cut to the screen.
ACT_WINDOW text_area(int x1, int y1, int x2, int y2, int flags) {
  const int inset = (flags & kWinNoFrame) ? 0 : 1;
  ACT_WINDOW a;
  a.x1 = static_cast<int16_t>(std::max(x1 - 1 + inset, 0));
  a.y1 = static_cast<int16_t>(std::max(y1 - 1 + inset, 0));
  a.x2 = static_cast<int16_t>(std::min(x2 - 1 - inset, pc::kColumns - 1));
  a.y2 = static_cast<int16_t>(std::min(y2 - 1 - inset, pc::kLines - 1));
  a.xp = a.x1;
  a.yp = a.y1;
  a.Vofs = static_cast<int16_t>(2 * (pc::kColumns * a.yp + a.xp));
  return a;
}

// What WINopen saves: the window with its shadow and two more columns on each side.
struct Saved {
  int x1, y1, x2, y2;
};

// WINclose computes this rectangle again from the window's fields, so x1, x2, y1 and y2 must not
// change while the window is open, or the cells would go back in the wrong places. The extra
// columns take in the outer half of a double-width character that the window's edge cuts.
Saved saved_cells(const WINDOW& w) {
  return Saved{std::max(w.x1 - 2, 1), w.y1, std::min(w.x2 + 2, pc::kColumns), w.y2};
}

// Runs one write with the window's area active.
class InWindow {
 public:
  explicit InWindow(WINDOW* w) : w_(w) { ___Wpush(w_); }
  ~InWindow() { ___Wpop(w_); }
  InWindow(const InWindow&) = delete;
  InWindow& operator=(const InWindow&) = delete;

 private:
  WINDOW* w_;
};

}  // namespace

int WINopen(WINDOW* w, int x1, int y1, int x2, int y2, int flags, int code, ...) {
  if (w == nullptr) return -1;
  va_list ap;
  va_start(ap, code);
  // The extra colours are read in a fixed order and just when the flags ask for them, so the
  // arguments must match: with kWinNoFrame and kWinShadow both set, the first one after code is
  // the shadow colour.
  const int fcode = (flags & kWinNoFrame) ? code : va_arg(ap, int);
  const int scode = (flags & kWinShadow) ? va_arg(ap, int) : 0;
  va_end(ap);

  const int shadow = (flags & kWinShadow) ? 1 : 0;
  WINDOW placed;
  placed.x1 = static_cast<int16_t>(x1);
  placed.x2 = static_cast<int16_t>(x2 + shadow);
  placed.y1 = static_cast<int16_t>(y1);
  placed.y2 = static_cast<int16_t>(y2 + shadow);
  const Saved s = saved_cells(placed);
  // Saving comes before any change to w or the screen, so a failed allocation leaves both as they
  // were. The extra byte is the mark in front of the cells: 25 saved columns by 5 lines take 1 +
  // 125 * 4 = 501 bytes.
  std::unique_ptr<uint8_t[]> buff(new (std::nothrow) uint8_t[1 + textsize(s.x1, s.y1, s.x2, s.y2)]);
  if (!buff) return -1;
  textget(s.x1, s.y1, s.x2, s.y2, buff.get() + 1);
  buff[0] = 1;

  w->x1 = placed.x1;
  w->x2 = placed.x2;
  w->y1 = placed.y1;
  w->y2 = placed.y2;
  w->w = text_area(x1, y1, x2, y2, flags);
  // Ownership passes to w, and a buffer it still held is freed without being put back, so an open
  // window has to be closed before it is opened again.
  w->buff = std::move(buff);
  w->flags = static_cast<int16_t>(flags);
  WINframe(x1, y1, x2, y2, flags, code, fcode, scode);
  WINcolor(w, code);
  return 0;
}

// Puts back the cells as they were at opening, so overlapping windows have to be closed in reverse
// order, or the later one brings back part of the earlier. Freeing the buffer marks the window
// closed, which makes a second call do nothing.
int WINclose(WINDOW* w) {
  if (w == nullptr || !w->buff) return 0;
  if (w->buff[0] == 1) {
    const Saved s = saved_cells(*w);
    textput(s.x1, s.y1, s.x2, s.y2, w->buff.get() + 1);
  }
  w->buff.reset();
  return 0;
}

// Blanking the window's cells also blanks the outer half of any double-width
// character the window edge cuts (the screen keeps no half without its partner).
int WINframe(int x1, int y1, int x2, int y2, int flags, int code, int fcode, int scode) {
  if (too_small(x1, y1, x2, y2)) return -1;
  const uint8_t inside = cell_attr(code);
  const uint8_t edge = (flags & kWinNoFrame) ? inside : cell_attr(fcode);
  pc::Screen& screen = pc::screen();
  for (int y = std::max(y1, 1); y <= std::min(y2, pc::kLines); ++y) {
    blank_row(screen, x1, x2, y, edge, y == y1 || y == y2 ? edge : inside);
  }
  if (flags & kWinShadow) {
    const uint8_t dark = cell_attr(scode);
    for (int y = y1 + 1; y <= y2 + 1; ++y) shade(x2 + 1, y, dark);
    for (int x = x1 + 1; x <= x2; ++x) shade(x, y2 + 1, dark);
  }
  if (!(flags & (kWinNoFrame | kWinNoLines))) draw_box(x1, y1, x2, y2, (flags & kWinCurved) != 0, edge);
  return 0;
}

void WINcls(WINDOW* w) {
  if (w == nullptr) return;
  InWindow in(w);
  tcls();
}

void WINcolor(WINDOW* w, int code) {
  if (w != nullptr) w->w.atr = coloratr(code);
}

void WINdput(WINDOW* w, int x, int y, const char* s) {
  if (w == nullptr) return;
  InWindow in(w);
  locate(x, y);
  putstr(s);
}

int WINdputf(WINDOW* w, int x, int y, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  WINdput(w, x, y, ___formbuf);
  return n;
}

int WINdispf(WINDOW* w, int x, int y, int code, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  if (w == nullptr) return n;
  InWindow in(w);
  // The colour is set after the window's area has become active, because color works on the
  // current attribute word.
  color(code);
  locate(x, y);
  putstr(___formbuf);
  return n;
}

void WINdisp(WINDOW* w, int x, int y, int code, const char* s) {
  WINcolor(w, code);
  WINdput(w, x, y, s);
}

int WINdprintf(WINDOW* w, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  if (w == nullptr) return n;
  InWindow in(w);
  // Without a locate the text goes on from where the window's own cursor stands.
  putstr(___formbuf);
  return n;
}

void WINtitle(WINDOW* w, int flag, int pos, int code, const char* title) {
  if (w == nullptr || title == nullptr) return;
  // Between corners at columns 10 and 30, without a shadow, there is room for 19 bytes. A title of
  // 6 bytes then starts at column 11 on the left, at (10 + 30 - 6 + 1) / 2 = 17 in the centre and
  // at 24 on the right.
  const int room = std::max(w->x2 - w->x1 - 1, 0);
  const int len = std::min(static_cast<int>(std::strlen(title)), room);
  int x = 1;
  switch (pos) {
    case -1: x = w->x1 + 1; break;
    case 0: x = (w->x1 + w->x2 - len + 1) / 2; break;
    case 1: x = w->x2 - len; break;
    default: break;
  }
  const int bottom = w->y2 - ((w->flags & kWinShadow) ? 1 : 0);
  // A double-byte character cut by the limit is dropped whole, and the format fills its place with
  // a blank so that the title still takes len columns.
  const int whole_chars = static_cast<int>(pc::sjis_fit(title, static_cast<size_t>(len)));
  dispf(x, flag == 0 ? w->y1 : bottom, code, "%-*.*s", len, whole_chars, title);
}

void WINinit(int) {}

int FRbox(int x1, int y1, int x2, int y2, int corner) {
  if (too_small(x1, y1, x2, y2)) return -1;
  draw_box(x1, y1, x2, y2, corner != 0, current_attr());
  return 0;
}

int FRhorz(int x1, int y, int x2, int style) {
  if (x2 < x1) return -1;
  const bool doubled = style == kFrDouble;
  const uint8_t plain = doubled ? frame::kDoubleHorizontal : frame::kHorizontal;
  for (int x = x1; x <= x2; ++x) {
    Arms line;
    // The end cells lack their outer arm, so a joined line starting on a vertical gives ├ and one
    // ending there gives ┤, while crossing it gives ┼.
    line.left = x > x1;
    line.right = x < x2;
    line.doubled = doubled;
    put_line_cell(x, y, line, plain);
  }
  return 0;
}

int FRvirt(int x, int y1, int y2) {
  if (y2 < y1) return -1;
  for (int y = y1; y <= y2; ++y) {
    Arms line;
    // Joined to a single horizontal line, the top cell becomes ┬ and the bottom cell ┴. With y1
    // equal to y2 the cell has no arms, so joining keeps the old line's connections.
    line.up = y > y1;
    line.down = y < y2;
    put_line_cell(x, y, line, frame::kVertical);
  }
  return 0;
}

int FRmode(int on) {
  const int was = joining ? 1 : 0;
  joining = on != 0;
  return was;
}
