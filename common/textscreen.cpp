// The toolkit's screen state, cursors and colours, and the writing rules shared by the
// full-screen cursor and the active area.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/fixedstr.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/sjis.h"

// The active area. Its atr is also the colour of full-screen text, which has only its position in
// screen_cursor.
ACT_WINDOW Act;
int TABwid = 8;
int ___Ymax = pc::kLines;
int CrtMode = 0;
// Shared by the formatted output functions; each call replaces the text of the one before.
char ___formbuf[kFormBufSize];

namespace {

constexpr int kTwentyLines = 20;
constexpr uint16_t kBlackMarked = 0x0400;  // set for codes 1-8, so 8 and 0 differ

// The full-screen cursor, kept as an area over the whole screen.
ACT_WINDOW screen_cursor;
int cursor_mode = 2;
bool fkey_line_at_init = false;
int crt_mode_at_init = 0;

// The active area outside the window operation in progress.
ACT_WINDOW area_outside_window;

// A Shift-JIS lead byte waiting for its second byte, one per cursor.
uint8_t held_screen_lead = 0;
// Kept between calls, so that a character sent as two putchr calls is still put together.
uint8_t held_area_lead = 0;

// Only the low byte reaches a cell; kBlackMarked and the bits of 0xF800 stay in the area's atr.
uint8_t cell_attr(uint16_t atr) { return static_cast<uint8_t>(atr & 0xFF); }

ACT_WINDOW whole_screen(uint16_t atr) {
  ACT_WINDOW a;
  a.x2 = pc::kColumns - 1;
  a.y2 = static_cast<int16_t>(___Ymax - 1);
  a.atr = atr;
  return a;
}

// Callers can change the areas, so the bounds are checked before anything is drawn. keep_inside
// depends on this too, as clamp needs its limits in order.
bool usable(const ACT_WINDOW& a) {
  return a.x1 >= 0 && a.x1 <= a.x2 && a.x2 < pc::kColumns && a.y1 >= 0 && a.y1 <= a.y2 && a.y2 < pc::kLines;
}

void set_cursor(ACT_WINDOW& a, int x, int y) {
  a.xp = static_cast<int16_t>(x);
  a.yp = static_cast<int16_t>(y);
  a.Vofs = static_cast<int16_t>(2 * (pc::kColumns * y + x));
}

// A cursor that a caller moved outside its area is brought back to the nearest cell.
void keep_inside(ACT_WINDOW& a) {
  // rf is left alone, so a pending roll survives from one write to the next.
  set_cursor(a, std::clamp<int>(a.xp, a.x1, a.x2), std::clamp<int>(a.yp, a.y1, a.y2));
}

void show_cursor_at(const ACT_WINDOW& a) { pc::console().move_to(a.xp, a.yp); }

void fill(int x1, int y1, int x2, int y2, uint8_t attr) {
  pc::Screen& screen = pc::screen();
  const int from = std::max(x1, 0);
  const int width = std::min(x2, pc::kColumns - 1) - from + 1;
  for (int y = std::max(y1, 0); y <= std::min(y2, pc::kLines - 1); ++y) screen.fill_singles(from, y, width, ' ', attr);
}

void scroll(ACT_WINDOW& a, uint8_t attr) { pc::screen().scroll_up(a.x1, a.y1, a.x2, a.y2, attr); }

// Does the scroll that advance put off, and has to run before a character is placed, because it
// moves the cursor to the start of the last line.
void carry_out_roll(ACT_WINDOW& a, uint8_t attr) {
  if (!a.rf) return;
  scroll(a, attr);
  set_cursor(a, a.x1, a.y2);
  a.rf = 0;
}

// Returns to the first column as well, so an LF alone starts a new line.
void line_feed(ACT_WINDOW& a, uint8_t attr) {
  if (a.yp < a.y2) {
    set_cursor(a, a.x1, a.yp + 1);
    return;
  }
  scroll(a, attr);
  set_cursor(a, a.x1, a.y2);
}

// After a character of `cells` columns: on to the next cell, the next line, or, past
// the last cell of the area, a pending roll so that the last cell can be written
// without scrolling.
void advance(ACT_WINDOW& a, int cells) {
  // With x2 = 9, one column from 8 moves on to 9, while two columns from 8 fill the line and wrap.
  if (a.xp + cells <= a.x2) {
    set_cursor(a, a.xp + cells, a.yp);
  } else if (a.yp < a.y2) {
    set_cursor(a, a.x1, a.yp + 1);
  } else {
    set_cursor(a, a.x2, a.yp);
    a.rf = 1;
  }
}

enum class TabStops { Screen, Area };

// Screen stops are the 0-based columns 8, 16 ...; area stops the 1-based area columns 8, 16 ...
int tab_column(const ACT_WINDOW& a, TabStops stops) { return stops == TabStops::Screen ? a.xp : a.xp - a.x1 + 1; }

void put_cell(ACT_WINDOW& a, uint8_t c, uint8_t attr) {
  pc::screen().put_single(a.xp, a.yp, c, attr);
  advance(a, 1);
}

void tab(ACT_WINDOW& a, uint8_t attr, TabStops stops) {
  // At least 1, as the remainder below cannot be taken by 0.
  const int width = std::max(TABwid, 1);
  // Writes at least one blank, even when already on a stop. From screen column 3 with width 8 it
  // fills columns 3 to 7 and stops at 8.
  do {
    const int line = a.yp;
    put_cell(a, ' ', attr);
    // A tab ends with its line and is not continued on the next one.
    if (a.rf || a.yp != line) return;
  } while (tab_column(a, stops) % width != 0);
}

void put_double(ACT_WINDOW& a, uint16_t code, uint8_t attr) {
  if (a.x2 == a.x1) return;  // an area one column wide has no room for it
  carry_out_roll(a, attr);
  // A double-byte character does not fit in the last column alone, so it goes to the next line and
  // that cell keeps what it had.
  if (a.xp == a.x2) line_feed(a, attr);
  pc::screen().put_double(a.xp, a.yp, code, attr);
  advance(a, 2);
}

void write_byte(ACT_WINDOW& a, uint8_t& lead, uint8_t c, uint8_t attr, TabStops stops) {
  // After a lead byte the next byte is taken as the second half whatever its value, before any
  // control code is looked at.
  if (lead != 0) {
    const auto code = static_cast<uint16_t>(lead << 8 | c);
    lead = 0;
    put_double(a, code, attr);
    return;
  }
  if (pc::is_sjis_lead(c)) {
    lead = c;
    return;
  }
  // These two are dropped before the roll is looked at; every other single byte, even a CR, first
  // carries out a pending roll.
  if (c == 11 || c == 12) return;
  carry_out_roll(a, attr);
  switch (c) {
    case 7: pc::con_puts("\a"); return;
    case 8:
      // Moves back without erasing, and not beyond the left edge of the area.
      if (a.xp > a.x1) set_cursor(a, a.xp - 1, a.yp);
      return;
    case 9: tab(a, attr, stops); return;
    case 10: line_feed(a, attr); return;
    case 13: set_cursor(a, a.x1, a.yp); return;
    default: put_cell(a, c, attr); return;
  }
}

bool plain_single(uint8_t c) { return !pc::is_sjis_lead(c) && (c < 7 || c > 13); }

// The bytes from s on that write_byte would put one by one into the cells after the
// cursor without leaving its line: single-width characters, no lead byte waiting.
size_t plain_run(const ACT_WINDOW& a, uint8_t lead, const char* s, size_t n) {
  if (lead != 0 || a.rf) return 0;
  // The last column is left out so that write_byte handles the wrap or the pending roll: at column
  // 5 with x2 = 9 a run covers at most columns 5 to 8.
  const size_t room = static_cast<size_t>(std::max(a.x2 - a.xp, 0));
  size_t run = 0;
  while (run < std::min(n, room) && plain_single(static_cast<uint8_t>(s[run]))) ++run;
  return run;
}

void write_text(ACT_WINDOW& a, uint8_t& lead, const char* s, size_t n, uint8_t attr, TabStops stops) {
  pc::Screen& screen = pc::screen();
  for (size_t i = 0; i < n;) {
    const size_t run = plain_run(a, lead, s + i, n - i);
    // Either a byte that needs write_byte's rules or the last column; exactly one byte is used up,
    // so the loop always moves on.
    if (run == 0) {
      write_byte(a, lead, static_cast<uint8_t>(s[i]), attr, stops);
      ++i;
      continue;
    }
    screen.put_singles(a.xp, a.yp, std::string_view(s + i, run), attr);
    set_cursor(a, a.xp + static_cast<int>(run), a.yp);
    i += run;
  }
}

void write_screen(const char* s, size_t n) {
  if (!usable(screen_cursor)) return;
  keep_inside(screen_cursor);
  write_text(screen_cursor, held_screen_lead, s, n, cell_attr(Act.atr), TabStops::Screen);
  show_cursor_at(screen_cursor);
}

void write_area(const char* s, size_t n) {
  if (!usable(Act)) return;
  keep_inside(Act);
  write_text(Act, held_area_lead, s, n, cell_attr(Act.atr), TabStops::Area);
  show_cursor_at(Act);
}

// Turns a 1-based position within the area into a screen cell: for an area from 10 to 20, 3 gives
// 12, 0 gives 10 and 99 gives 20.
int clamp_position(int v, int first, int last) {
  if (v < 1) return first;
  return std::min(first + v - 1, last);
}

}  // namespace

// ---------------------------------------------------------------- start and end

void tinit() {
  // Remembered so that tterm can send its sequence only if the line was on at the start.
  fkey_line_at_init = pc::console().function_key_line();
  crt_mode_at_init = 0;  // the console has 25 lines
  TABwid = 8;
  held_screen_lead = held_area_lead = 0;
  cscreen(crt_mode_at_init);
  Act.atr = pc::attr::kWhite;
}

void tterm() {
  cscreen(crt_mode_at_init);
  if (fkey_line_at_init) pc::con_puts("\033[>1l");
}

void cscreen(int mode) {
  CrtMode = mode;
  // Set before the areas are built, because whole_screen takes its last line from ___Ymax.
  ___Ymax = (mode & 1) ? kTwentyLines : pc::kLines;
  // Replaces the active area, its cursor and any pending roll; only the colour is carried over.
  Act = whole_screen(Act.atr);
  screen_cursor = whole_screen(0);
  show_cursor_at(Act);
  cursor(2);
}

// ---------------------------------------------------------------- cursor and colour

void cursor(int mode) {
  // Bit 1 makes the cursor visible and bit 0 steady: 2 is visible and blinking, 3 visible and
  // steady, 0 hidden.
  cursor_mode = mode;
  pc::console().set_cursor_visible((mode & 2) != 0);
  pc::console().set_cursor_shape((mode & 1) ? pc::CursorShape::Steady : pc::CursorShape::Blinking);
}

int cursormode() { return cursor_mode; }

uint16_t coloratr(int code) {
  uint16_t atr = pc::attr::kVisible;
  if (code & 16) atr |= pc::attr::kBlink;
  if (code & 32) atr |= pc::attr::kReverse;
  if (code & 64) atr |= pc::attr::kUnderline;
  if (code & 128) atr |= pc::attr::kVerticalLine;
  atr |= static_cast<uint16_t>((code & 7) << pc::attr::kColourShift);
  // Codes 0 and 8 both have 0 in their low three bits; the mark is what lets currentcolor give 8
  // back for the second.
  if (code >= 1 && code <= 8) atr |= kBlackMarked;
  atr |= static_cast<uint16_t>(code & 0xF800);
  return atr;
}

void color(int code) { Act.atr = coloratr(code); }

int currentcolor() {
  const uint16_t atr = Act.atr;
  int code = (atr >> pc::attr::kColourShift) & 7;
  if (atr & pc::attr::kBlink) code |= 16;
  if (atr & pc::attr::kReverse) code |= 32;
  if (atr & pc::attr::kUnderline) code |= 64;
  if (atr & pc::attr::kVerticalLine) code |= 128;
  if ((code & 7) == 0 && (atr & kBlackMarked)) code |= 8;
  return code;
}

void color_(int x1, int y1, int x2, int y2, int code) {
  if (x2 < x1 || y2 < y1) return;
  // The colour stays set for later text. The loop below changes attributes only, so the characters
  // remain.
  color(code);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) pc::screen().set_attr(x - 1, y - 1, cell_attr(Act.atr));
  }
}

void bcls(int x1, int y1, int x2, int y2) { fill(x1 - 1, y1 - 1, x2 - 1, y2 - 1, cell_attr(Act.atr)); }

// ---------------------------------------------------------------- full-screen text

void _locate(int x, int y) {
  // Takes 1-based positions and brings those outside to the nearest edge, with ___Ymax as the last
  // line.
  set_cursor(screen_cursor, std::clamp(x, 1, pc::kColumns) - 1, std::clamp(y, 1, ___Ymax) - 1);
  // An explicit move cancels the pending roll and, below, a half-received character; otherwise the
  // next byte would scroll or be joined to the old lead.
  screen_cursor.rf = 0;
  held_screen_lead = 0;
  show_cursor_at(screen_cursor);
}

void _putchr(int c) {
  const char b = static_cast<char>(c);
  write_screen(&b, 1);
}

void _putstr(const char* s) {
  if (s != nullptr) write_screen(s, std::strlen(s));
}

void _putchrn(int c, int n) {
  for (int i = 0; i < n; ++i) _putchr(c);
}

void _putspc(int n) { _putchrn(' ', n); }

// One byte more than the buffer keeps, so that a double-byte character cut at the end
// is seen whole and left out whole.
int formbuf_vprintf(const char* fmt, va_list ap) {
  char text[kFormBufSize + 1];
  const int n = std::vsnprintf(text, sizeof text, fmt, ap);
  // vsnprintf returns the length the full text would have had, or a negative number on error, so
  // it is capped here and an error gives an empty text.
  const size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof text - 1);
  copy_text(___formbuf, sizeof ___formbuf, std::string_view(text, length));
  // Counts the bytes kept after the cut, not the length of the full text.
  return static_cast<int>(std::strlen(___formbuf));
}

int dputf(int x, int y, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  _locate(x, y);
  _putstr(___formbuf);
  return n;
}

int dispf(int x, int y, int code, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  // Stays in force after the call, unlike in dputf, which writes in the current colour and leaves
  // it alone.
  color(code);
  _locate(x, y);
  _putstr(___formbuf);
  return n;
}

int _dprintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = formbuf_vprintf(fmt, ap);
  va_end(ap);
  _putstr(___formbuf);
  return n;
}

void _tcls() {
  fill(0, 0, pc::kColumns - 1, ___Ymax - 1, cell_attr(Act.atr));
  _locate(1, 1);
}

void _clrline(int n) {
  if (n < 1 || n > ___Ymax) return;
  fill(0, n - 1, pc::kColumns - 1, n - 1, cell_attr(Act.atr));
}

// 0-based, while _locate counts from 1: after _locate(1, 1) both give 0.
int currentX() { return screen_cursor.xp; }
int currentY() { return screen_cursor.yp; }

// ---------------------------------------------------------------- active-area text

void locate(int x, int y) {
  if (!usable(Act)) return;
  // Positions are relative to the area, so 1, 1 is its upper left cell wherever it stands.
  set_cursor(Act, clamp_position(x, Act.x1, Act.x2), clamp_position(y, Act.y1, Act.y2));
  Act.rf = 0;
  held_area_lead = 0;
  show_cursor_at(Act);
}

void putchr(int c) {
  const char b = static_cast<char>(c);
  write_area(&b, 1);
}

void putstr(const char* s) {
  if (s != nullptr) write_area(s, std::strlen(s));
}

void tcls() {
  if (!usable(Act)) return;
  fill(Act.x1, Act.y1, Act.x2, Act.y2, cell_attr(Act.atr));
  set_cursor(Act, Act.x1, Act.y1);
  Act.rf = 0;
  show_cursor_at(Act);
}

void clrline(int n) {
  if (!usable(Act) || n < 1 || n > Act.y2 - Act.y1 + 1) return;
  fill(Act.x1, Act.y1 + n - 1, Act.x2, Act.y1 + n - 1, cell_attr(Act.atr));
}

void RollUp() {
  if (!usable(Act)) return;
  scroll(Act, cell_attr(Act.atr));
  set_cursor(Act, Act.x1, Act.y2);
  // The area has just been scrolled; a roll left pending would scroll it a second time at the next
  // character.
  Act.rf = 0;
  show_cursor_at(Act);
}

// ---------------------------------------------------------------- window areas

void ___Wpush(WINDOW* w) {
  if (w == nullptr) return;
  area_outside_window = Act;
  Act = w->w;
  held_area_lead = 0;
}

void ___Wpop(WINDOW* w) {
  if (w == nullptr) return;
  // Stored back so that the window keeps the cursor, colour and pending roll it reached for its
  // next turn.
  w->w = Act;
  Act = area_outside_window;
  held_area_lead = 0;
}
