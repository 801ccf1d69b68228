#include "platform/termwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"

namespace pc {
namespace {

// Enough of a terminal to replay what the writer sends: CR, LF (without a carriage
// return, as with output processing off), CUP, CHA, CUF, CUB, ECH, ED 2, SGR colours,
// UTF-8 text with wide glyphs, the DEC line-drawing set (one cell wide) with UTF-8 left
// meanwhile (ESC % @, other bytes then Latin-1), auto-wrap off; larger than the PC's screen.
// ambiguous_wide chooses how it draws East Asian Ambiguous glyphs (box drawing, ※, ①),
// as terminals differ there; erase how it counts the cells of an ECH.
class FakeTerminal {
 public:
  enum class Erase {
    Cells,
    // mlterm keeps a line as characters: ECH n takes the n characters from the cursor,
    // drops those at their end that are blanks of the erase colour already, and erases
    // as many cells as are left. A wide character among them leaves cells unerased.
    MltermCharacters,
  };

  explicit FakeTerminal(bool ambiguous_wide = false, Erase erase = Erase::Cells)
      : ambiguous_wide_(ambiguous_wide), erase_(erase) {}

  void play(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  char32_t at(int x, int y) const { return cells_[y][x].ch; }
  int fg(int x, int y) const { return cells_[y][x].fg; }
  int bg(int x, int y) const { return cells_[y][x].bg; }
  int cursor_x() const { return x_; }
  int cursor_y() const { return y_; }
  // UTF-8 and the terminal's own set, as the shell expects them.
  bool own_charset() const { return !line_drawing_ && utf8_; }

  // One line as UTF-8, trailing blanks dropped.
  std::string line(int y) const {
    std::string out;
    for (const Cell& c : cells_[y]) {
      if (c.ch != kCovered) append_utf8(out, c.ch);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  static constexpr char32_t kCovered = 0;  // right half of a wide glyph

 private:
  struct Cell {
    char32_t ch = ' ';
    int fg = 39, bg = 49;
  };

  size_t step(std::string_view s, size_t i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b == 0x1B && i + 1 < s.size() && s[i + 1] == '[') return csi(s, i + 2);
    if (b == 0x1B && i + 2 < s.size() && s[i + 1] == '(') {
      line_drawing_ = s[i + 2] == '0';
      return i + 3;
    }
    if (b == 0x1B && i + 2 < s.size() && s[i + 1] == '%') {
      utf8_ = s[i + 2] == 'G';
      return i + 3;
    }
    if (b == '\r') x_ = 0;
    if (b == '\n') y_ = std::min(y_ + 1, kTermLines - 1);
    if (b < 0x20) return i + 1;
    if (!utf8_) {
      put(b);
      return i + 1;
    }
    size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    put(c);
    return i + len;
  }

  size_t csi(std::string_view s, size_t i) {
    std::vector<int> params{0};
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        params.back() = params.back() * 10 + (c - '0');
      } else if (c == ';') {
        params.push_back(0);
      } else if (c >= 0x40 && c <= 0x7E) {
        final_byte(c, params);
        return i + 1;
      }
    }
    return i;
  }

  void final_byte(char f, const std::vector<int>& p) {
    const auto one_based = [&p](size_t k) { return k < p.size() && p[k] > 0 ? p[k] - 1 : 0; };
    const int count = p[0] > 0 ? p[0] : 1;
    if (f == 'H') {
      y_ = one_based(0);
      x_ = one_based(1);
    } else if (f == 'G') {
      x_ = one_based(0);
    } else if (f == 'C') {
      x_ = std::min(x_ + count, kTermColumns - 1);
    } else if (f == 'D') {
      x_ = std::max(x_ - count, 0);
    } else if (f == 'X') {
      const int cells = erase_ == Erase::Cells ? count : mlterm_erased_cells(count);
      for (int k = 0; k < cells && x_ + k < kTermColumns; ++k) {
        unsplit(x_ + k);
        cells_[y_][x_ + k] = Cell{' ', fg_, bg_};
      }
    } else if (f == 'J' && p[0] == 2) {
      for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
    } else if (f == 'm') {
      for (int v : p) sgr(v);
    }
  }

  int mlterm_erased_cells(int count) const {
    std::vector<bool> blank;
    for (int x = x_; static_cast<int>(blank.size()) < count; x += x + 1 < kTermColumns && cells_[y_][x + 1].ch == kCovered ? 2 : 1) {
      const Cell c = x < kTermColumns ? cells_[y_][x] : Cell{};
      blank.push_back(c.ch == ' ' && c.fg == fg_ && c.bg == bg_);
    }
    int cells = count;
    while (cells > 0 && blank[static_cast<size_t>(cells - 1)]) --cells;
    return cells;
  }

  void sgr(int v) {
    if (v == 0) fg_ = 39, bg_ = 49;
    if ((v >= 30 && v <= 37) || v == 39) fg_ = v;
    if ((v >= 40 && v <= 47) || v == 49) bg_ = v;
  }

  int width(char32_t c) const {
    if (glyph_surely_wide(c)) return 2;
    return ambiguous_wide_ && glyph_may_be_wide(c) ? 2 : 1;
  }

  // Overwriting half of a wide glyph blanks the whole glyph, as xterm does.
  void unsplit(int x) {
    auto& row = cells_[y_];
    if (row[x].ch == kCovered && x > 0) row[x - 1].ch = ' ';
    if (x + 1 < kTermColumns && row[x + 1].ch == kCovered) row[x + 1].ch = ' ';
    row[x].ch = ' ';
  }

  static char32_t line_glyph(char32_t letter) {
    switch (letter) {
      case 'j': return U'┘';
      case 'k': return U'┐';
      case 'l': return U'┌';
      case 'm': return U'└';
      case 'n': return U'┼';
      case 'q': return U'─';
      case 't': return U'├';
      case 'u': return U'┤';
      case 'v': return U'┴';
      case 'w': return U'┬';
      case 'x': return U'│';
      default: return letter >= 0x60 && letter <= 0x7E ? U'?' : letter;
    }
  }

  void put(char32_t c) {
    if (line_drawing_) c = line_glyph(c);
    const int w = line_drawing_ ? 1 : width(c);
    if (x_ + w > kTermColumns) x_ = kTermColumns - w;
    unsplit(x_);
    if (w == 2) unsplit(x_ + 1);
    cells_[y_][x_] = Cell{c, fg_, bg_};
    if (w == 2) cells_[y_][x_ + 1] = Cell{kCovered, fg_, bg_};
    x_ = std::min(x_ + w, kTermColumns - 1);
  }

  static constexpr int kTermColumns = 100;
  static constexpr int kTermLines = 30;
  bool ambiguous_wide_;
  Erase erase_;
  bool line_drawing_ = false;
  bool utf8_ = true;
  std::array<std::array<Cell, kTermColumns>, kTermLines> cells_{};
  int x_ = 0, y_ = 0;
  int fg_ = 39, bg_ = 49;
};

// Shift-JIS text into the cells, a double-byte character into two.
void put_text(Screen& s, int x, int y, std::string_view sjis, uint8_t a = attr::kWhite) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    if (is_sjis_lead(b) && i + 1 < sjis.size()) {
      s.put_double(x, y, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(sjis[++i])), a);
      x += 2;
    } else {
      s.put_single(x++, y, b, a);
    }
  }
}

std::string utf8(std::u8string_view text) { return test::u8(text); }

int count_sgr(std::string_view bytes) {
  int n = 0;
  for (size_t i = bytes.find("\033["); i != std::string_view::npos; i = bytes.find("\033[", i + 2)) {
    const size_t end = bytes.find_first_not_of("0123456789;", i + 2);
    if (end != std::string_view::npos && bytes[end] == 'm') ++n;
  }
  return n;
}

class TermWriterTest : public ::testing::Test {
 protected:
  std::string flush() { return writer.flush(screen, console); }

  Screen screen;
  Console console;
  TermWriter writer;
};

TEST_F(TermWriterTest, GraphicCodesDrawABox) {
  const uint8_t box[3][4] = {{0x98, 0x95, 0x95, 0x99}, {0x96, ' ', ' ', 0x96}, {0x9A, 0x95, 0x95, 0x9B}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) screen.put_single(10 + x, 5 + y, box[y][x], attr::kWhite);
  }
  put_text(screen, 14, 6, "ok");
  FakeTerminal term;
  term.play(flush());
  EXPECT_EQ(term.line(5), utf8(u8"          ┌──┐"));
  EXPECT_EQ(term.line(6), utf8(u8"          │  │ok"));
  EXPECT_EQ(term.line(7), utf8(u8"          └──┘"));
}

// A repaint erases the 80 x 25 cells in their colours and writes only what is not
// blank; the rest of a larger terminal is left alone.
TEST_F(TermWriterTest, ARepaintCoversTheScreenAndNothingElse) {
  FakeTerminal term;
  const std::string junk(100, '#');
  for (int y = 0; y < 30; ++y) term.play("\033[" + std::to_string(y + 1) + "H" + junk);
  put_text(screen, 2, 1, "menu");
  screen.put_single(40, 10, ' ', 0xE5);  // a reverse blank keeps its colour
  const std::string bytes = flush();
  term.play(bytes);
  EXPECT_EQ(term.line(0), std::string(80, ' ') + std::string(20, '#'));
  EXPECT_EQ(term.line(1), "  menu" + std::string(74, ' ') + std::string(20, '#'));
  EXPECT_EQ(term.bg(40, 10), 47);
  EXPECT_EQ(term.bg(41, 10), 40);
  EXPECT_EQ(term.line(25), junk);
  EXPECT_LT(bytes.size(), 400u);  // 2,000 cells, nearly all blank
  EXPECT_EQ(flush(), "");
}

// Each terminal draws ※ and ① either narrow or wide; the cells after them keep their
// columns either way.
TEST_F(TermWriterTest, AmbiguousWideGlyphsKeepLaterColumns) {
  put_text(screen, 0, 2, "※①ABC日本X");
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "ambiguous drawn wide" : "ambiguous drawn narrow");
    FakeTerminal term(wide);
    writer.invalidate();
    term.play(flush());
    EXPECT_EQ(term.at(0, 2), U'※');
    EXPECT_EQ(term.at(2, 2), U'①');
    EXPECT_EQ(term.at(4, 2), U'A');
    EXPECT_EQ(term.at(6, 2), U'C');
    EXPECT_EQ(term.at(7, 2), U'日');
    EXPECT_EQ(term.at(9, 2), U'本');
    EXPECT_EQ(term.at(11, 2), U'X');
    EXPECT_EQ(term.at(1, 2), wide ? FakeTerminal::kCovered : U' ');
  }
}

// A terminal that draws a line glyph wide covers the next cell: that cell is drawn
// again even though it did not change.
TEST_F(TermWriterTest, CellAfterALineGlyphIsRedrawn) {
  put_text(screen, 0, 0, "-A");
  FakeTerminal term(true);
  term.play(flush());
  screen.put_single(0, 0, 0x95, attr::kWhite);
  term.play(flush());
  EXPECT_EQ(term.at(1, 0), U'A');
}

// Text that gives way to blanks and new text, as a menu to the plan editor or the
// editor's rows to a window: nothing of the old text stays, whichever way the terminal
// counts an erase over wide glyphs.
TEST_F(TermWriterTest, WideGlyphsGivingWayToBlanksLeaveNothingBehind) {
  const struct {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"a menu item before new text", "3 献立削除", std::string(10, ' ') + "206.0"},
      {"a dish name inside a window", "  鶏のから揚げ* 牛乳", std::string(18, ' ') + "22"},
      {"a kanji line to blanks", "日本語の文章です", std::string(16, ' ')},
  };
  for (const auto& c : cases) {
    for (const auto erase : {FakeTerminal::Erase::Cells, FakeTerminal::Erase::MltermCharacters}) {
      SCOPED_TRACE(std::string(c.name) + (erase == FakeTerminal::Erase::Cells ? ", cells" : ", mlterm"));
      Screen before;
      put_text(before, 15, 4, c.before);
      screen = before;
      FakeTerminal term(false, erase);
      writer.invalidate();
      term.play(flush());
      for (int x = 15; x < kColumns; ++x) screen.put_single(x, 4, ' ', attr::kWhite);
      put_text(screen, 15, 4, c.after);
      term.play(flush());
      std::string shown = std::string(15, ' ') + c.after;
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(term.line(4), shown);
    }
  }
}

// Where ambiguous characters are drawn wide, the frame goes out in DEC line drawing,
// one cell a glyph, rounded corners square, double lines single; nothing but ASCII is
// sent for it and the set is switched back at the end.
TEST_F(TermWriterTest, FramesGoOutInLineDrawingWhereAmbiguousIsWide) {
  const uint8_t box[3][6] = {{0x9C, 0x95, 0x95, 0x91, 0xE0, 0x9D},
                             {0x96, ' ', ' ', 0x96, ' ', 0x93},
                             {0x9E, 0x95, 0x95, 0x90, 0x95, 0x9F}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) screen.put_single(10 + x, 5 + y, box[y][x], attr::kWhite);
  }
  put_text(screen, 16, 6, "ok");
  writer.set_ambiguous_width(AmbiguousWidth::Wide);
  FakeTerminal term(true);
  const std::string bytes = flush();
  term.play(bytes);
  EXPECT_EQ(term.line(5), utf8(u8"          ┌──┬─┐"));
  EXPECT_EQ(term.line(6), utf8(u8"          │  │ ├ok"));
  EXPECT_EQ(term.line(7), utf8(u8"          └──┴─┘"));
  EXPECT_TRUE(term.own_charset());
  EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }), 0);
}

// Letters beside frame glyphs stay letters, other ambiguous glyphs keep the columns
// after them, and each flush ends in the terminal's own set, a frame glyph last or not.
TEST_F(TermWriterTest, LineDrawingNeverCarriesOverToText) {
  writer.set_ambiguous_width(AmbiguousWidth::Wide);
  FakeTerminal term(true);
  term.play(flush());
  constexpr uint8_t kVertical = 0x96, kHorizontal = 0x95;
  const struct {
    const char* name;
    void (*change)(Screen&);
    std::u8string shown;
  } steps[] = {
      {"letters between lines",
       [](Screen& s) {
         s.put_single(0, 3, kVertical, attr::kWhite);
         put_text(s, 1, 3, "qx");
         s.put_single(3, 3, kVertical, attr::kWhite);
         put_text(s, 5, 3, "lmn");
       },
       u8"│qx│ lmn"},
      {"a line glyph last", [](Screen& s) { s.put_single(9, 3, kVertical, attr::kWhite); }, u8"│qx│ lmn │"},
      {"ambiguous pairs after a line",
       [](Screen& s) {
         put_text(s, 10, 3, "※①ab");
         s.put_single(16, 3, kHorizontal, attr::kWhite);
       },
       u8"│qx│ lmn │※①ab─"},
      {"letters between changes",
       [](Screen& s) {
         s.put_single(3, 3, 0x8F, attr::kWhite);
         put_text(s, 7, 3, "N");
       },
       u8"│qx┼ lmN │※①ab─"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(screen);
    term.play(flush());
    EXPECT_EQ(term.line(3), utf8(step.shown));
    EXPECT_TRUE(term.own_charset());
  }
}

TEST_F(TermWriterTest, OneChangedCellSendsOnlyThatCell) {
  flush();
  screen.put_single(4, 2, 'X', attr::kWhite);
  EXPECT_EQ(flush(), "\033[3;5HX\033[H");
  console.move_to(10, 3);
  EXPECT_EQ(flush(), "\033[4;11H");
  console.move_to(3, 3);
  EXPECT_EQ(flush(), "\033[7D");
}

// A hidden cursor is not moved after the cells and never shaped.
TEST_F(TermWriterTest, AHiddenCursorStaysWhereTheDrawingEnded) {
  console.set_cursor_visible(false);
  flush();
  screen.put_single(21, 1, '7', attr::kWhite);
  console.move_to(30, 5);
  console.set_cursor_shape(CursorShape::Steady);
  EXPECT_EQ(flush(), "\033[2;22H7");
  console.set_cursor_visible(true);
  EXPECT_EQ(flush(), "\033[6;31H\033[2 q\033[?25h");
}

TEST_F(TermWriterTest, MovesTakeTheShortestForm) {
  flush();
  const struct {
    int x, y;
    const char* bytes;
  } cases[] = {{0, 1, "\n"}, {0, 1, ""}, {5, 1, "\033[5C"}, {5, 2, "\n"}, {0, 2, "\r"}, {1, 2, "\033[C"},
               {70, 20, "\033[21;71H"}, {0, 0, "\033[H"}, {0, 3, "\033[4H"}};
  for (const auto& c : cases) {
    console.move_to(c.x, c.y);
    EXPECT_EQ(flush(), c.bytes) << c.x << "," << c.y;
  }
}

// A cleared run is erased; a run of a few blanks is written.
TEST_F(TermWriterTest, BlankRunsAreErasedInTheirColour) {
  put_text(screen, 0, 3, std::string(60, 'a'));
  FakeTerminal term;
  term.play(flush());
  for (int x = 10; x < 50; ++x) screen.put_single(x, 3, ' ', attr::kWhite);
  screen.put_single(55, 3, ' ', attr::kWhite);
  const std::string bytes = flush();
  term.play(bytes);
  EXPECT_EQ(term.line(3), std::string(10, 'a') + std::string(40, ' ') + "aaaaa aaaa");
  EXPECT_NE(bytes.find("\033[40X"), std::string::npos);
  EXPECT_NE(bytes.find(' '), std::string::npos);  // the single blank at 55
}

// Writing a few unchanged blanks again is shorter than moving over them, when they
// have the pen the terminal already uses.
TEST_F(TermWriterTest, NearbyChangesShareOneMove) {
  flush();
  put_text(screen, 0, 2, "X", 0x41);
  put_text(screen, 3, 2, "Y", 0x41);
  put_text(screen, 10, 2, "P");
  put_text(screen, 13, 2, "Q");
  EXPECT_EQ(flush(), "\033[3H\033[31mX\033[2CY\033[6C\033[37mP  Q\033[H");
}

TEST_F(TermWriterTest, ChangedWidePairIsSentWhole) {
  put_text(screen, 10, 3, "日");
  flush();
  put_text(screen, 10, 3, "本");
  EXPECT_EQ(flush(), "\033[4;11H" + utf8(u8"本") + "\033[H");
}

TEST_F(TermWriterTest, AttributeRunsShareOneSgr) {
  flush();
  const uint8_t red = 0x41, green = 0x81;
  put_text(screen, 0, 0, "RRR", red);
  put_text(screen, 3, 0, "GGGG", green);
  put_text(screen, 7, 0, "rr", red);
  EXPECT_EQ(count_sgr(flush()), 3);
}

// attribute byte -> what the terminal shows: glyph, foreground, background.
TEST_F(TermWriterTest, AttributesAsColours) {
  struct Case {
    uint8_t attr;
    char32_t glyph;
    int fg, bg;
  };
  const std::vector<Case> cases = {
      {0xE1, U'A', 37, 40},  // white
      {0x21, U'A', 34, 40},  // blue
      {0x41, U'A', 31, 40},  // red
      {0x81, U'A', 32, 40},  // green
      {0xC1, U'A', 33, 40},  // yellow
      {0x45, U'A', 30, 41},  // reverse red: black on red
      {0xE5, U'A', 30, 47},  // reverse white
      {0xE0, U' ', 37, 40},  // secret: a blank
      {0xE4, U' ', 37, 40},  // secret and reverse: still a blank
  };
  for (size_t i = 0; i < cases.size(); ++i) screen.put_single(static_cast<int>(i), 0, 'A', cases[i].attr);
  FakeTerminal term;
  term.play(flush());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const int x = static_cast<int>(i);
    EXPECT_EQ(term.at(x, 0), cases[i].glyph);
    EXPECT_EQ(term.fg(x, 0), cases[i].fg);
    EXPECT_EQ(term.bg(x, 0), cases[i].bg);
  }
}

TEST_F(TermWriterTest, PlaneColourShowsAsBackground) {
  put_text(screen, 0, 1, "ab");
  screen.set_attr(1, 1, 0xE5);
  screen.plane_fill(PlaneRect{0, 16, 8 * 3 - 1, 31, 1, 0});  // cells 0-2 of line 1, blue
  FakeTerminal term;
  term.play(flush());
  EXPECT_EQ(term.bg(0, 1), 44);
  EXPECT_EQ(term.bg(1, 1), 47);  // reverse shows its own colour
  EXPECT_EQ(term.bg(2, 1), 44);
  EXPECT_EQ(term.bg(3, 1), 40);
  EXPECT_EQ(term.bg(0, 0), 40);

  screen.plane_clear();
  term.play(flush());
  EXPECT_EQ(term.bg(0, 1), 40);
}

TEST_F(TermWriterTest, OrphanHalvesAreBlank) {
  const uint16_t nichi = 0x93FA;  // 日
  screen.restore(0, 0, Cell{nichi, attr::kWhite, Half::Left});
  screen.restore(5, 0, Cell{nichi, attr::kWhite, Half::Right});
  put_text(screen, 6, 0, "Z");
  FakeTerminal term;
  term.play(flush());
  EXPECT_EQ(term.line(0), "      Z");
}

TEST_F(TermWriterTest, CursorStateIsSentWhenItChanges) {
  flush();
  struct Case {
    const char* name;
    void (*change)(Console&);
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Console&) {}, ""},
      {"hide", [](Console& c) { c.set_cursor_visible(false); }, "\033[?25l"},
      {"hide again", [](Console& c) { c.set_cursor_visible(false); }, ""},
      {"show", [](Console& c) { c.set_cursor_visible(true); }, "\033[?25h"},
      {"steady", [](Console& c) { c.set_cursor_shape(CursorShape::Steady); }, "\033[2 q"},
      {"blinking", [](Console& c) { c.set_cursor_shape(CursorShape::Blinking); }, "\033[1 q"},
      {"move", [](Console& c) { c.move_to(79, 24); }, "\033[25;80H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(console);
    EXPECT_EQ(flush(), c.expected);
  }
  writer.ring_bell();
  EXPECT_EQ(flush(), "\a");
  EXPECT_EQ(flush(), "");
}

// Random screen work of the kinds the programs do. Each flush sends the same bytes as a
// writer told that every cell changed (a copy of the screen counts as changed
// everywhere), and leaves the terminal as a repaint of the screen leaves it, whichever
// way the terminal draws ambiguous glyphs.
class RandomScreenWork {
 public:
  explicit RandomScreenWork(unsigned seed) : random_(seed) {}

  void step(Screen& s, Console& console) {
    const int kind = pick(100);
    if (kind < 35) return text(s);
    if (kind < 55) return s.put_single(pick(kColumns), pick(kLines), pick_of(kSingles), pick_of(kAttrs));
    if (kind < 70) return s.put_double(pick(kColumns - 1), pick(kLines), pick_of(kDoubles), pick_of(kAttrs));
    if (kind < 80) return s.set_attr(pick(kColumns), pick(kLines), pick_of(kAttrs));
    if (kind < 86) return restore(s);
    if (kind < 90) return scroll(s);
    if (kind < 95) return plane(s);
    if (kind < 97) return s.clear(pick_of(kAttrs));
    console.set_cursor_visible(pick(2) == 0);
    console.move_to(pick(kColumns), pick(kLines));
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  template <typename T, size_t N>
  T pick_of(const std::array<T, N>& from) {
    return from[static_cast<size_t>(pick(static_cast<int>(N)))];
  }

  // A run of text over a row, as the toolkit writes a field or a menu line.
  void text(Screen& s) {
    const int y = pick(kLines);
    const uint8_t a = pick_of(kAttrs);
    for (int x = pick(kColumns), n = pick(16); n > 0 && x < kColumns; --n) {
      if (pick(3) == 0 && x + 1 < kColumns) {
        s.put_double(x, y, pick_of(kDoubles), a);
        x += 2;
      } else {
        s.put_single(x++, y, pick_of(kSingles), a);
      }
    }
  }
  // A cell put back as saved, which may leave a half without its partner.
  void restore(Screen& s) {
    const Half halves[] = {Half::Single, Half::Left, Half::Right};
    s.restore(pick(kColumns), pick(kLines), Cell{pick_of(kDoubles), pick_of(kAttrs), halves[pick(3)]});
  }
  void scroll(Screen& s) {
    const int x1 = pick(kColumns), y1 = pick(kLines);
    s.scroll_up(x1, y1, x1 + pick(kColumns - x1), y1 + pick(kLines - y1), pick_of(kAttrs));
  }
  void plane(Screen& s) {
    if (pick(3) == 0) return s.plane_clear();
    const int x = pick(640), y = pick(400);
    s.plane_fill({x, y, x + pick(320), y + pick(200), static_cast<uint8_t>(pick(8)), 0});
  }

  static constexpr std::array<uint8_t, 8> kSingles = {'A', 'z', '7', ' ', 0x95, 0x96, 0x98, 0xB1};
  // 日, 本, ※ and ① (ambiguous), ─ (a frame line)
  static constexpr std::array<uint16_t, 5> kDoubles = {0x93FA, 0x967B, 0x81A6, 0x8740, 0x849F};
  // white, red, secret, reverse, underlined, blinking
  static constexpr std::array<uint8_t, 6> kAttrs = {0xE1, 0x45, 0xE0, 0xE5, 0xE9, 0xE3};
  std::mt19937 random_;
};

// Each cell's glyph and colours, a line a row.
std::string picture(const FakeTerminal& term) {
  std::string out;
  for (int y = 0; y < kLines; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      append_utf8(out, term.at(x, y) == FakeTerminal::kCovered ? U'_' : term.at(x, y));
      out += std::to_string(term.fg(x, y)) + '/' + std::to_string(term.bg(x, y)) + ' ';
    }
    out += '\n';
  }
  return out;
}

TEST(TermWriterChanges, SendWhatAWalkOverEveryCellSendsAndShowTheScreen) {
  for (const AmbiguousWidth width : {AmbiguousWidth::Narrow, AmbiguousWidth::Wide}) {
    SCOPED_TRACE(width == AmbiguousWidth::Wide ? "ambiguous wide" : "ambiguous narrow");
    const bool wide = width == AmbiguousWidth::Wide;
    RandomScreenWork work(20);
    Screen screen;
    Console console;
    TermWriter writer, every_cell;
    writer.set_ambiguous_width(width);
    every_cell.set_ambiguous_width(width);
    FakeTerminal term(wide);
    for (int flush = 0; flush < 1500; ++flush) {
      for (int n = work.pick(8) + 1; n > 0; --n) work.step(screen, console);
      if (work.pick(200) == 0) {
        writer.invalidate();
        every_cell.invalidate();
      }
      Screen copy = screen;
      const std::string expected = every_cell.flush(copy, console);
      const std::string bytes = writer.flush(screen, console);
      ASSERT_EQ(bytes, expected) << "flush " << flush;
      term.play(bytes);
      TermWriter fresh;
      fresh.set_ambiguous_width(width);
      FakeTerminal repainted(wide);
      repainted.play(fresh.flush(copy, console));
      ASSERT_EQ(picture(term), picture(repainted)) << "flush " << flush;
    }
  }
}

TEST(PlainScreen, LinesUpToTheLastTextOrTheCursor) {
  Screen screen;
  put_text(screen, 0, 1, "おつかれさま!");
  put_text(screen, 2, 2, "A", 0x41);
  EXPECT_EQ(plain_screen(screen, 3), "\r\n" + utf8(u8"おつかれさま!") + "\r\n  \033[31mA\033[0m\r\n\r\n");
  EXPECT_EQ(plain_screen(screen, 0), "\r\n" + utf8(u8"おつかれさま!") + "\r\n  \033[31mA\033[0m\r\n");
}

TEST(PlainScreen, FrameLinesInLineDrawingWhereAmbiguousIsWide) {
  Screen screen;
  const uint8_t line[] = {0x9C, 0x95, 0x9D, 'o', 'k'};
  for (int x = 0; x < 5; ++x) screen.put_single(x, 0, line[x], attr::kWhite);
  EXPECT_EQ(plain_screen(screen, 0, AmbiguousWidth::Wide), "\033%@\033(0lqk\033(B\033%Gok\r\n");
}

TEST(PlainScreen, AmbiguousGlyphIsFollowedByAnAbsoluteColumn) {
  Screen screen;
  put_text(screen, 0, 0, "※ok");
  EXPECT_EQ(plain_screen(screen, 0), utf8(u8"※") + "\033[3Gok\r\n");
}

}  // namespace
}  // namespace pc
