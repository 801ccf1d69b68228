// The text toolkit of the working programs: cell-addressed text with colours, text
// areas with their own cursors, pop-up windows that save what they cover, the field
// editors for texts and numbers, and the confirmation boxes.
//
// Full-screen operations take 1-based columns (1-80) and lines (1-___Ymax); area
// operations take 1-based positions inside the active area; ACT_WINDOW holds 0-based
// screen coordinates. Colours are named by colour codes:
//   bits 0-2 colour (0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow,
//   7 white), bit 3 no effect on the display, 16 blink, 32 reverse, 64 underline,
//   128 vertical line at the cell's left edge.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>

// ---------------------------------------------------------------- state

// A text area and its cursor, 0-based screen coordinates.
struct ACT_WINDOW {
  int16_t x1 = 0;  // first column
  int16_t y1 = 0;  // first line
  int16_t x2 = 0;  // last column, inclusive
  int16_t y2 = 0;  // last line, inclusive
  int16_t xp = 0;  // cursor column
  int16_t yp = 0;  // cursor line
  int16_t Vofs = 0;  // 2 * (80 * yp + xp): the cursor cell's offset in cell memory
  int16_t rf = 0;    // roll pending: the next character scrolls the area up first
  uint16_t atr = 0;  // attribute word for writing into the area
};

// A pop-up window. x2 and y2 include the shadow when the window has one.
struct WINDOW {
  int16_t x1 = 0;  // left column, 1-based
  int16_t x2 = 0;  // right column (with a shadow: the shadow's column)
  int16_t y1 = 0;  // top line, 1-based
  int16_t y2 = 0;  // bottom line (with a shadow: the shadow's line)
  ACT_WINDOW w;    // the text area inside the frame, with its own cursor and colour
  uint16_t color = 0;  // free for the caller
  // The cells under the window while it is open: byte 0 is 1, then the cells in the
  // layout of textget. Null when closed.
  std::unique_ptr<uint8_t[]> buff;
  int16_t flags = 0;  // the flags WINopen was given
};

extern ACT_WINDOW Act;  // the active area; Act.atr is the current attribute word
extern int TABwid;      // tab width
extern int ___Ymax;     // screen lines: 25, or 20 in the 20-line mode
extern int CrtMode;     // the mode last set by cscreen
constexpr int kFormBufSize = 512;
extern char ___formbuf[kFormBufSize];  // shared by every formatted output, 511 characters at most
extern int16_t ___DiamondKey;          // set while the field-input key assignment is in force

// ---------------------------------------------------------------- start and end

void tinit();
void tterm();
// Bit 0 set: 20 lines, else 25. Resets the active area and both cursors to the whole
// screen's top left and shows the cursor.
void cscreen(int mode);

// ---------------------------------------------------------------- cursor and colour

// Bit 1 shows the cursor, bit 0 makes it steady: 2 blinking, 3 steady, 0 and 1 hidden.
void cursor(int mode);
int cursormode();

// The attribute word of a colour code; its low byte is the cell attribute.
uint16_t coloratr(int code);
void color(int code);
int currentcolor();
// Gives every cell of the rectangle the colour and makes it current; the characters stay.
void color_(int x1, int y1, int x2, int y2, int code);
void bcls(int x1, int y1, int x2, int y2);

// ---------------------------------------------------------------- full-screen text

void _locate(int x, int y);
void _putchr(int c);
void _putstr(const char* s);
void _putchrn(int c, int n);
void _putspc(int n);
int dputf(int x, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int dispf(int x, int y, int code, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
int _dprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void _tcls();
void _clrline(int n);
int currentX();  // 0-based
int currentY();  // 0-based

// Formats into ___formbuf (cut at 511 bytes, never inside a double-byte character);
// returns the number of bytes it holds.
int formbuf_vprintf(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));

// ---------------------------------------------------------------- active-area text

// Position 1 is the area's first column or line; smaller values go to the first,
// larger ones to the last.
void locate(int x, int y);
void putchr(int c);
void putstr(const char* s);
void tcls();
void clrline(int n);
void RollUp();

// ---------------------------------------------------------------- rectangles of cells

// A rectangle (1-based, inclusive, cut to the screen) is kept line by line: first the
// character codes of the line's cells, then their attribute words, 2 bytes each, low
// byte first. An attribute word holds the cell attribute in its low byte and the
// cell's half in its high byte (0 single, 1 left, 2 right), so textput puts cells back
// exactly. textsize gives the bytes a rectangle needs.
constexpr size_t kTextCellBytes = 4;
size_t textsize(int x1, int y1, int x2, int y2);
void textget(int x1, int y1, int x2, int y2, uint8_t* buf);
void textgetf(int x1, int y1, int x2, int y2, uint8_t* buf);
void textput(int x1, int y1, int x2, int y2, const uint8_t* buf);
void textputf(int x1, int y1, int x2, int y2, const uint8_t* buf);
void textmove(int x1, int y1, int x2, int y2, int nx, int ny);

// ---------------------------------------------------------------- windows

// Flags of WINopen and WINframe.
constexpr int kWinCurved = 1;   // curved frame corners
constexpr int kWinNoLines = 2;  // frame cells coloured, no lines drawn
constexpr int kWinNoFrame = 4;  // the whole rectangle is the text area
constexpr int kWinShadow = 8;   // drop shadow one column right and one line down

// After code: the frame colour unless kWinNoFrame, then the shadow colour with
// kWinShadow. Returns 0, or -1 when the cells under the window cannot be saved.
int WINopen(WINDOW* w, int x1, int y1, int x2, int y2, int flags, int code, ...);
int WINclose(WINDOW* w);
void WINcls(WINDOW* w);
void WINcolor(WINDOW* w, int code);
void WINdput(WINDOW* w, int x, int y, const char* s);
int WINdputf(WINDOW* w, int x, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
int WINdispf(WINDOW* w, int x, int y, int code, const char* fmt, ...) __attribute__((format(printf, 5, 6)));
void WINdisp(WINDOW* w, int x, int y, int code, const char* s);
int WINdprintf(WINDOW* w, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// flag 0: top line, else the bottom line of the frame; pos -1 left, 0 centred,
// 1 right, anything else column 1.
void WINtitle(WINDOW* w, int flag, int pos, int code, const char* title);
void WINinit(int);
int WINframe(int x1, int y1, int x2, int y2, int flags, int code, int fcode, int scode);
// Makes the window's area the active one for one operation, and back.
void ___Wpush(WINDOW* w);
void ___Wpop(WINDOW* w);

// Line drawing in the current attribute. Boxes never join; FRhorz and FRvirt join
// the lines they meet while FRmode(1) is in force.
int FRbox(int x1, int y1, int x2, int y2, int corner);
constexpr int kFrSingle = 0;
constexpr int kFrDouble = 1;
int FRhorz(int x1, int y, int x2, int style);  // style kFrSingle or kFrDouble
int FRvirt(int x, int y1, int y2);
int FRmode(int on);  // returns the previous mode

// ---------------------------------------------------------------- keyboard and fields

// The field-input key assignment (cursor keys, INS, DEL, ROLL UP/DOWN as control codes).
void ___pushskey();
void ___popskey();

// Every field editor returns the key that ended it and gives back the cursor mode,
// the current colour and the key assignment. A colour code 0 means the colour
// current at entry.
int __readstr(char* buf, int len, int x, int y, int* pos, int code, int erasecode, int flags);
int readstr(char* buf, int len, int x, int y, int code);
int __readint(int* out, int len, int x, int y, int code, int flags);
int readint(int* out, int len, int x, int y, int code);
int __readdbl(double* p, int width, int decimals, int x, int y, int code, int commas, int flags);
int readdbl(double* p, int width, int decimals, int x, int y, int code, int commas);
int __readflt(float* p, int width, int decimals, int x, int y, int code, int commas, int flags);
int readflt(float* p, int width, int decimals, int x, int y, int code, int commas);

// Right-aligned in width columns; flags bit 0: commas between groups of three integer
// digits, bit 1: a negative value shows the full-width triangle (Shift-JIS 81 A2) in
// place of the blank and the minus sign. Returns the length written (cut to the buffer).
int sprintd(char* buf, size_t size, double v, int width, int decimals, int flags);
template <size_t N>
int sprintd(char (&buf)[N], double v, int width, int decimals, int flags) {
  return sprintd(buf, N, v, width, decimals, flags);
}
void _putdbl(double v, int width, int decimals, int flags);

// Modal boxes: confirm1 returns 1 (yes) or 2 (no), confirm2 also 0 (cancel).
int confirm1(int x, int y, const char* msg);
int confirm2(int x, int y, const char* msg);
void conf_color_set(int frame, int window, int title, int message);

// Holds what a field editor gives back on return: the cursor mode, the attribute word
// and, unless a caller already holds it, the field-input key assignment.
class FieldGuard {
 public:
  FieldGuard();
  ~FieldGuard();
  FieldGuard(const FieldGuard&) = delete;
  FieldGuard& operator=(const FieldGuard&) = delete;
  uint16_t entry_atr() const { return atr_; }
  // The attribute word of a colour argument: 0 is the colour current at entry.
  uint16_t atr_for(int code) const { return code == 0 ? atr_ : coloratr(code); }

 private:
  int cursor_mode_;
  uint16_t atr_;
  bool own_keys_;
};

// ---------------------------------------------------------------- text routines

// Inserts c at index i, 0 <= i <= strlen(s); nothing when there is no room in the
// size-byte buffer or i lies outside the text.
void strinsc(char* s, size_t size, int c, int i);
template <size_t N>
void strinsc(char (&s)[N], int c, int i) {
  strinsc(s, N, c, i);
}
// The same, then cut back to n bytes (s holds n + 1 bytes).
void strninsc(char* s, int c, int i, int n);
// Inserts src in front of dst, cut to the buffer (never inside a double-byte character).
void strinsstr(char* dst, size_t size, const char* src);
template <size_t N>
void strinsstr(char (&dst)[N], const char* src) {
  strinsstr(dst, N, src);
}
// Deletes the byte at index i.
void strdelc(char* s, int i);
