#include "termwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "sjis.h"

namespace pc {

namespace {

// ANSI colour digits of the PC's colour codes (blue 1, red 2, green 4).
constexpr uint8_t kAnsiDigit[8] = {0, 4, 1, 5, 2, 6, 3, 7};
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 7;
constexpr uint8_t kTerminalColour = 9;

Pen pen_for(uint8_t a, int plane) {
  const uint8_t colour = kAnsiDigit[attr::colour(a)];
  const uint8_t ground = plane >= 0 ? kAnsiDigit[plane & 7] : kBlack;
  if ((a & attr::kVisible) == 0) return Pen{colour, ground, false, false};
  Pen p{colour, ground, (a & attr::kBlink) != 0, (a & attr::kUnderline) != 0};
  if ((a & attr::kReverse) != 0) {
    p.fg = kBlack;  // the reverse of the graphics plane's colour too
    p.bg = colour;
  }
  return p;
}

// The pen of each attribute with no plane behind, and the glyph of each single-cell code:
// the look of a cell is a table look-up.
struct LookTables {
  std::array<Pen, 256> pen;
  std::array<char32_t, 256> glyph;
  LookTables() {
    for (int a = 0; a < 256; ++a) pen[static_cast<size_t>(a)] = pen_for(static_cast<uint8_t>(a), -1);
    for (int c = 0; c < 256; ++c) glyph[static_cast<size_t>(c)] = single_glyph(static_cast<uint8_t>(c));
  }
};

const LookTables& look_tables() {
  static const LookTables tables;
  return tables;
}

// The pen of each attribute over each plane colour, [1 + c] over colour c and [0] with
// none; made when a plane is first shown.
using PlanePens = std::array<std::array<Pen, 256>, 9>;

const PlanePens& plane_pens() {
  static const PlanePens pens = [] {
    PlanePens made;
    for (int plane = -1; plane < 8; ++plane) {
      for (int a = 0; a < 256; ++a) made[static_cast<size_t>(plane + 1)][static_cast<size_t>(a)] = pen_for(static_cast<uint8_t>(a), plane);
    }
    return made;
  }();
  return pens;
}

// The row of PlanePens for a plane colour, -1 for none.
size_t pen_row(int plane) { return plane < 0 ? 0 : static_cast<size_t>((plane & 7) + 1); }

// Cells from..to of a line as they appear, into row, each in the pen pen_at gives it;
// returns the first cell drawn, one before from when from is the right half of a pair.
// Secret cells and orphan halves show as blanks; a wide character needs both halves, so
// a cell's look depends on the cells beside it and on nothing further away.
template <class PenAt>
int render_line(const Cell* line, int from, int to, Row& row, PenAt pen_at) {
  const LookTables& tables = look_tables();
  auto wide_pair_at = [&](int x) {
    const Cell& c = line[x];
    if ((c.attr & attr::kVisible) == 0 || c.half != Half::Left || x + 1 >= kColumns) return false;
    const Cell& right = line[x + 1];
    return right.half == Half::Right && right.code == c.code;
  };
  const int start = from > 0 && wide_pair_at(from - 1) ? from - 1 : from;
  for (int x = start; x <= to;) {
    const Cell& c = line[x];
    if (c.half == Half::Single) {
      const char32_t glyph = (c.attr & attr::kVisible) != 0 ? tables.glyph[static_cast<uint8_t>(c.code)] : U' ';
      row[static_cast<size_t>(x)] = Shown{glyph, pen_at(x), Shown::Part::Single};
      ++x;
      continue;
    }
    if (wide_pair_at(x)) {
      const char32_t glyph = double_glyph(c.code);
      const Pen pen = pen_at(x);
      row[static_cast<size_t>(x)] = Shown{glyph, pen, Shown::Part::Left};
      row[static_cast<size_t>(x + 1)] = Shown{glyph, pen, Shown::Part::Right};
      x += 2;
      continue;
    }
    row[static_cast<size_t>(x)] = Shown{U' ', pen_at(x), Shown::Part::Single};
    ++x;
  }
  return start;
}

// Cells from..to of line y as they appear, into row, as render_line has it. The pen
// look-ups take what they need by value, which the loop keeps at hand.
int render_cells(const Screen& screen, int y, int from, int to, Row& row) {
  const LookTables& tables = look_tables();
  const Cell* line = &screen.at(0, y);
  if (screen.plane().empty()) {
    return render_line(line, from, to, row, [pens = tables.pen.data(), line](int x) { return pens[line[x].attr]; });
  }
  const std::array<int16_t, kColumns> planes = screen.plane_colours(y);
  return render_line(line, from, to, row, [pens = &plane_pens(), &planes, line](int x) {
    return (*pens)[pen_row(planes[static_cast<size_t>(x)])][line[x].attr];
  });
}

Frame render(const Screen& screen) {
  Frame frame;
  for (int y = 0; y < kLines; ++y) render_cells(screen, y, 0, kColumns - 1, frame[static_cast<size_t>(y)]);
  return frame;
}

void append_number(std::string& out, int n) {
  char text[12];
  const char* end = std::to_chars(text, text + sizeof text, n).ptr;
  out.append(text, static_cast<size_t>(end - text));
}

// A control sequence, ESC [ and what follows, put together in place and appended to
// the output at once; what does not fit is dropped.
class Sequence {
 public:
  Sequence() {
    text_[0] = '\033';
    text_[1] = '[';
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  // The numbers of moves and colours have one or two digits.
  void number(int n) {
    if (n < 0 || n > 99) {
      size_ = static_cast<size_t>(std::to_chars(tail(), text_.end(), n).ptr - text_.begin());
      return;
    }
    if (n > 9) byte(static_cast<char>('0' + n / 10));
    byte(static_cast<char>('0' + n % 10));
  }
  void byte(char c) {
    if (size_ < text_.size()) text_[size_++] = c;
  }
  void append_to(std::string& out) const { out.append(text_.data(), size_); }

 private:
  char* tail() { return text_.data() + size_; }
  std::array<char, 32> text_;
  size_t size_ = 2;
};

void append_sgr(std::string& out, const std::optional<Pen>& from, const Pen& to) {
  Sequence sgr;
  bool first = true;
  auto add = [&](int v) {
    if (!first) sgr.byte(';');
    sgr.number(v);
    first = false;
  };
  const bool reset = !from || (from->blink && !to.blink) || (from->underline && !to.underline);
  const Pen before = reset ? Pen{} : *from;
  if (reset) add(0);
  if (to.blink && !before.blink) add(5);
  if (to.underline && !before.underline) add(4);
  if (to.fg != before.fg) add(30 + to.fg);
  if (to.bg != before.bg) add(40 + to.bg);
  sgr.byte('m');
  sgr.append_to(out);
}

// The look of the main screen after the program: white on black is the terminal's own.
Pen neutral(Pen p) {
  if (p.bg == kBlack && p.fg != kBlack) p.bg = kTerminalColour;
  if (p.fg == kWhite && p.bg == kTerminalColour) p.fg = kTerminalColour;
  return p;
}

bool neutral_blank(const Shown& s) {
  return s.part == Shown::Part::Single && s.glyph == U' ' && s.pen.bg == kTerminalColour && !s.pen.underline;
}

// A blank that erasing with this pen gives: erased cells take the background colour.
bool plain_blank(const Shown& s, const Pen& pen) {
  return s.part == Shown::Part::Single && s.glyph == U' ' && s.pen == pen && !pen.underline;
}

int digits(int n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

// "\033[nC" and its kin; a count of 1 is left out.
void append_csi(std::string& out, int n, char final_byte) {
  Sequence csi;
  if (n != 1) csi.number(n);
  csi.byte(final_byte);
  csi.append_to(out);
}

int csi_length(int n) { return 3 + (n != 1 ? digits(n) : 0); }

// What erasing a run inside a line costs besides the erase: the move past it.
constexpr int kMoveAfterErase = 4;

// The DEC special-graphics letter of a frame glyph, 0 for any other glyph. The set has
// neither rounded corners nor double lines: those come out square and single.
char line_drawing_letter(char32_t glyph) {
  switch (glyph) {
    case U'─':
    case U'═': return 'q';
    case U'│': return 'x';
    case U'┌':
    case U'╭': return 'l';
    case U'┐':
    case U'╮': return 'k';
    case U'└':
    case U'╰': return 'm';
    case U'┘':
    case U'╯': return 'j';
    case U'├':
    case U'╞': return 't';
    case U'┤':
    case U'╡': return 'u';
    case U'┬': return 'w';
    case U'┴': return 'v';
    case U'┼':
    case U'╪': return 'n';
    default: return 0;
  }
}

// Only a terminal that draws ambiguous characters wide gets the frame glyphs as letters.
char letter_for(char32_t glyph, AmbiguousWidth width) {
  return width == AmbiguousWidth::Wide ? line_drawing_letter(glyph) : 0;
}

// xterm -cjk_width draws the set's glyphs wide as well while it reads UTF-8, so the
// letters go out with UTF-8 left (ESC % @) and taken up again (ESC % G); terminals
// that do not switch (tmux) ignore that.
void use_line_drawing(std::string& out, bool& line_drawing, bool on) {
  if (line_drawing == on) return;
  line_drawing = on;
  out += on ? kLineDrawingOn : kLineDrawingOff;
}

// A frame glyph's letter in the DEC line-drawing set, any other glyph as UTF-8 in the
// terminal's own set.
void append_glyph(std::string& out, bool& line_drawing, char32_t glyph, AmbiguousWidth width) {
  if (glyph < 0x80) {
    use_line_drawing(out, line_drawing, false);
    out += static_cast<char>(glyph);
    return;
  }
  const char letter = letter_for(glyph, width);
  use_line_drawing(out, line_drawing, letter != 0);
  if (letter != 0) {
    out += letter;
    return;
  }
  append_utf8(out, glyph);
}

// A glyph after which the terminal's cursor column is not certain.
bool uncertain_width(const Shown& s, AmbiguousWidth width) {
  if (s.part == Shown::Part::Left) return !glyph_surely_wide(s.glyph);
  return s.glyph >= 0x80 && glyph_may_be_wide(s.glyph) && letter_for(s.glyph, width) == 0;
}

}  // namespace

struct TermWriter::Move {
  enum class Form : uint8_t { Absolute, Return, Right, Left, ReturnNewline, Newline };
  Form form;
  int length;  // in bytes
};

std::string TermWriter::flush(Screen& screen, const Console& console) {
  const bool all = !valid_;
  const ScreenChanges changes = screen.take_changes();
  if (all) {
    out_ += "\033[0m";
    pen_ = Pen{};
    cursor_known_ = false;
    cursor_visible_.reset();
    cursor_shape_.reset();
  }
  if (!console.cursor_visible()) show_cursor(false);  // hidden before anything is drawn
  // Under the same plane a cell looks as it did when its cells were last drawn.
  const bool same_plane = !all && screen.plane() == drawn_plane_;
  for (int y = 0; y < kLines; ++y) {
    RowChange change = all ? RowChange{0, kColumns - 1} : changes[static_cast<size_t>(y)];
    if (same_plane) change = still_changed(screen, y, change);
    if (!change.any()) continue;
    update_row(screen, y, change, all);
    keep_drawn(screen, y, change);
  }
  if (!same_plane) drawn_plane_ = screen.plane();
  use_line_drawing(out_, line_drawing_, false);  // nothing else may come out in it
  valid_ = true;
  if (console.cursor_visible()) place_cursor(console);
  if (bell_) out_ += '\a';
  bell_ = false;
  return std::exchange(out_, std::string());
}

// The cells of a changed range that differ from those last drawn: the toolkit often
// writes a cell and then writes it back as it was.
RowChange TermWriter::still_changed(const Screen& screen, int y, RowChange change) const {
  const Cell* drawn = &drawn_cells_[static_cast<size_t>(y * kColumns)];
  auto same = [&](int x) { return screen.at(x, y) == drawn[x]; };
  while (change.any() && same(change.first)) ++change.first;
  while (change.any() && same(change.last)) --change.last;
  return change;
}

void TermWriter::keep_drawn(const Screen& screen, int y, const RowChange& change) {
  if (!change.any()) return;
  std::copy(&screen.at(change.first, y), &screen.at(change.last, y) + 1, &drawn_cells_[static_cast<size_t>(y * kColumns + change.first)]);
}

// The changed cells are drawn again with a neighbour on each side, whose look may have
// changed with them; the rest of the row is as the terminal shows it.
void TermWriter::update_row(const Screen& screen, int y, const RowChange& change, bool all) {
  Row& shown = shown_[static_cast<size_t>(y)];
  Row next = shown;
  const int to = std::min(change.last + 1, kColumns - 1);
  const int from = render_cells(screen, y, std::max(change.first - 1, 0), to, next);
  draw_row(y, next, from, to, all);
  shown = next;
}

// The plain blanks of one pen from a cell on, up to the last one that changed (past to
// none did): end is the cell itself when it is no plain blank.
struct TermWriter::Blanks {
  int end;
  bool erase;  // erasing them is shorter than writing them
};

// Blank runs are erased in their colour rather than written: a repaint touches only the
// 80 x 25 cells and sends little more than their text. Past to nothing changed, but a
// cell after a glyph the terminal may have drawn wide is drawn again. Blanks that are
// not worth erasing from their first are not from any later one either: their run is
// looked at once.
void TermWriter::draw_row(int y, const Row& next, int from, int to, bool all) {
  const Row& shown = shown_[static_cast<size_t>(y)];
  bool redraw_next = false;
  int written_blanks_end = from;
  for (int x = from; x < kColumns && (x <= to || redraw_next);) {
    const size_t i = static_cast<size_t>(x);
    const Shown& cell = next[i];
    const int width = cell.part == Shown::Part::Left ? 2 : 1;
    const bool changed = all || redraw_next || cell != shown[i] || (width == 2 && next[i + 1] != shown[i + 1]);
    if (!changed) {
      x += width;
      continue;
    }
    if (x >= written_blanks_end && cell.glyph == U' ') {
      const Blanks blanks = blanks_from(next, x, to, y, all);
      if (blanks.erase) {
        erase(x, y, blanks.end - x, cell.pen);
        redraw_next = false;
        x = blanks.end;
        continue;
      }
      written_blanks_end = blanks.end;
    }
    if (goes_out_as_typed(x, y, cell)) {
      out_ += static_cast<char>(cell.glyph);
      advance(1);
      redraw_next = false;
      ++x;
      continue;
    }
    fill_gap(x, y, next);
    redraw_next = draw(x, y, cell);
    x += width;
  }
}

// A cell is a plain byte where the cursor stands, in the pen in use: nothing but the
// byte goes out for it.
bool TermWriter::goes_out_as_typed(int x, int y, const Shown& cell) const {
  return cell.part == Shown::Part::Single && cell.glyph < 0x80 && cursor_known_ && cursor_x_ == x &&
         cursor_y_ == y && !line_drawing_ && pen_ == cell.pen;
}

// Erasing is worth it when the blanks outnumber the bytes of the erase. The run stops
// at a wide glyph the terminal shows: mlterm counts an erase in characters, less the
// blanks at their end, so an erase over wide glyphs leaves some of them standing. Those
// cells are written over instead.
TermWriter::Blanks TermWriter::blanks_from(const Row& next, int x, int to, int y, bool all) const {
  const Row& shown = shown_[static_cast<size_t>(y)];
  const Pen pen = next[static_cast<size_t>(x)].pen;
  if (!plain_blank(next[static_cast<size_t>(x)], pen)) return {x, false};
  int end = x;  // one past the last blank that changed
  for (int k = x; k <= to; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (!plain_blank(next[i], pen) || shown[i].part != Shown::Part::Single) break;
    if (all || next[i] != shown[i]) end = k + 1;
  }
  const int run = end - x;
  const int cost = csi_length(run) + (end < kColumns ? kMoveAfterErase : 0);
  return {end, run > cost};
}

void TermWriter::erase(int x, int y, int cells, const Pen& pen) {
  move_to(x, y);
  use_pen(pen);
  append_csi(out_, cells, 'X');
}

// Brings the cursor up to x by writing again the few cells it would skip, when that
// is shorter than moving it.
void TermWriter::fill_gap(int x, int y, const Row& next) {
  if (!cursor_known_ || !pen_ || line_drawing_ || cursor_y_ != y || cursor_x_ >= x) return;
  if (x - cursor_x_ >= shortest_move(x, y).length) return;
  for (int k = cursor_x_; k < x; ++k) {
    const Shown& c = next[static_cast<size_t>(k)];
    if (c.part != Shown::Part::Single || c.glyph >= 0x80 || c.pen != *pen_) return;
  }
  for (int k = cursor_x_; k < x; ++k) out_ += static_cast<char>(next[static_cast<size_t>(k)].glyph);
  cursor_x_ = x;
}

// Draws a cell or a wide pair; true when the next cell must be drawn again because
// a terminal may have drawn this glyph wide, over it.
bool TermWriter::draw(int x, int y, const Shown& cell) {
  if (cell.part == Shown::Part::Single) {
    move_to(x, y);
    use_pen(cell.pen);
    put_glyph(cell.glyph);
    advance(1);
    if (!uncertain_width(cell, ambiguous_)) return false;
    cursor_known_ = false;
    return true;
  }
  if (glyph_surely_wide(cell.glyph)) {
    move_to(x, y);
    use_pen(cell.pen);
    put_glyph(cell.glyph);
    advance(2);
    return false;
  }
  // A terminal may draw this one narrow: its right half gets a blank of its own first.
  move_to(x + 1, y);
  use_pen(cell.pen);
  put_glyph(U' ');
  advance(1);
  move_to(x, y);
  put_glyph(cell.glyph);
  cursor_known_ = false;
  return false;
}

void TermWriter::put_glyph(char32_t glyph) { append_glyph(out_, line_drawing_, glyph, ambiguous_); }

void TermWriter::set_ambiguous_width(AmbiguousWidth width) {
  ambiguous_ = width;
  valid_ = false;
}

// The shortest way from the known cursor position: CR, LF, a relative move, or an
// absolute one. LF only moves down: the terminal runs without output processing.
TermWriter::Move TermWriter::shortest_move(int x, int y) const {
  using Form = Move::Form;
  Move best{Form::Absolute, 3 + (y > 0 || x > 0 ? digits(y + 1) : 0) + (x > 0 ? 1 + digits(x + 1) : 0)};
  if (!cursor_known_) return best;
  auto consider = [&best](Form form, int length) {
    if (length < best.length) best = Move{form, length};
  };
  if (y == cursor_y_) {
    if (x == 0) consider(Form::Return, 1);
    if (x > cursor_x_) {
      consider(Form::Right, csi_length(x - cursor_x_));
    } else {
      consider(Form::Left, csi_length(cursor_x_ - x));
    }
  } else if (y == cursor_y_ + 1) {
    if (x == 0) consider(Form::ReturnNewline, 2);
    if (x == cursor_x_) consider(Form::Newline, 1);
  }
  return best;
}

void TermWriter::append_move(int x, int y, const Move& move) {
  switch (move.form) {
    case Move::Form::Absolute: {
      Sequence cup;
      if (y > 0 || x > 0) cup.number(y + 1);
      if (x > 0) {
        cup.byte(';');
        cup.number(x + 1);
      }
      cup.byte('H');
      cup.append_to(out_);
      return;
    }
    case Move::Form::Return: out_ += '\r'; return;
    case Move::Form::Right: append_csi(out_, x - cursor_x_, 'C'); return;
    case Move::Form::Left: append_csi(out_, cursor_x_ - x, 'D'); return;
    case Move::Form::ReturnNewline: out_ += "\r\n"; return;
    case Move::Form::Newline: out_ += '\n'; return;
  }
}

void TermWriter::move_to(int x, int y) {
  if (cursor_known_ && x == cursor_x_ && y == cursor_y_) return;
  append_move(x, y, shortest_move(x, y));
  cursor_known_ = true;
  cursor_x_ = x;
  cursor_y_ = y;
}

// Auto-wrap is off: past the last column the cursor stays put, so its place is unknown.
void TermWriter::advance(int cells) {
  cursor_x_ += cells;
  if (cursor_x_ >= kColumns) cursor_known_ = false;
}

void TermWriter::use_pen(const Pen& pen) {
  if (pen_ == pen) return;
  append_sgr(out_, pen_, pen);
  pen_ = pen;
}

void TermWriter::show_cursor(bool visible) {
  if (cursor_visible_ == visible) return;
  cursor_visible_ = visible;
  out_ += visible ? "\033[?25h" : "\033[?25l";
}

// A hidden cursor is neither moved nor shaped: nobody sees it.
void TermWriter::place_cursor(const Console& console) {
  move_to(console.x(), console.y());
  if (cursor_shape_ != console.cursor_shape()) {
    cursor_shape_ = console.cursor_shape();
    out_ += *cursor_shape_ == CursorShape::Blinking ? "\033[1 q" : "\033[2 q";
  }
  show_cursor(true);
}

std::string plain_screen(const Screen& screen, int last_row, AmbiguousWidth width) {
  Frame frame = render(screen);
  for (Row& row : frame) {
    for (Shown& s : row) s.pen = neutral(s.pen);
  }
  auto row_end = [&frame](int y) {
    const Row& row = frame[static_cast<size_t>(y)];
    int end = kColumns;
    while (end > 0 && neutral_blank(row[static_cast<size_t>(end - 1)])) --end;
    return end;
  };
  int rows = std::clamp(last_row, 0, kLines - 1) + 1;
  for (int y = rows; y < kLines; ++y) {
    if (row_end(y) > 0) rows = y + 1;
  }
  std::string out;
  bool line_drawing = false;
  for (int y = 0; y < rows; ++y) {
    const int end = row_end(y);
    Pen pen;
    bool place = false;
    for (int x = 0; x < end; ++x) {
      const Shown& s = frame[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (s.part == Shown::Part::Right) continue;
      if (place) {
        out += "\033[";
        append_number(out, x + 1);
        out += 'G';
      }
      if (s.pen != pen) append_sgr(out, pen, s.pen);
      pen = s.pen;
      append_glyph(out, line_drawing, s.glyph, width);
      place = uncertain_width(s, width);
    }
    use_line_drawing(out, line_drawing, false);
    if (pen != Pen{}) out += "\033[0m";
    out += "\r\n";
  }
  return out;
}

}  // namespace pc
