// Windows: what they draw, what they save and restore, their titles and areas; the
// cell rectangles behind them and the frame lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::test::screen_line;
using pc::test::u8;

// Built anew in each test or case, so that cells, cursor and colour left by one do not reach the
// next.
struct Booted {
  pc::test::TestHost host;
  Booted() { tinit(); }
};

// 0-based, while the window calls count from 1: a window opened at 10, 5 has its corner in cell(9,
// 4).
const pc::Cell& cell(int x, int y) { return pc::screen().at(x, y); }

// A screen line as UTF-8: blanks up to the 0-based column, then the text.
std::string from(int column, std::u8string_view text) { return std::string(static_cast<size_t>(column), ' ') + u8(text); }
// Cuts the 16-bit attribute word down to the byte that a cell stores, so that cells can be
// compared with colour codes.
uint8_t attr_of(int code) { return static_cast<uint8_t>(coloratr(code) & 0xFF); }

// Lays the cells out line by line, so column x of row y is at y * 80 + x; the tests index their
// snapshots that way.
std::vector<pc::Cell> cells_of(const pc::Screen& screen) {
  std::vector<pc::Cell> cells;
  for (int y = 0; y < pc::kLines; ++y) {
    for (int x = 0; x < pc::kColumns; ++x) cells.push_back(screen.at(x, y));
  }
  return cells;
}

// A copy, not a view: it stays as it was while windows change the screen.
std::vector<pc::Cell> snapshot() { return cells_of(pc::screen()); }

// Every line full of text, with double-width characters at odd and even columns.
void busy_screen() {
  for (int y = 1; y <= 25; ++y) {
    color(y % 8);
    dputf(1, y, "%s", y % 2 ? "ab漢字cdef表示ghijklmn" : "漢字xyz表示uvw");
    dputf(31, y, "%s", "行列12345678漢字90");
    dputf(61, y, "%s", "z漢字abcdefghijklmn");
  }
  color(7);
}

// The corners are the machine's own one-byte character codes, as stored in the cells, not Unicode.
struct FrameCase {
  const char* name;
  int flags;
  uint8_t top_left, top_right, bottom_left, bottom_right;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, FrameIsDrawnWithTheGraphicCodes) {
  Booted m;
  const FrameCase& c = GetParam();
  WINDOW w;
  // The last two arguments are the colours: 7 for the inside, 5 for the frame. WINopen returns 0
  // on success, and ASSERT ends the test otherwise, as the checks below and WINclose need an open
  // window.
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, c.flags, 7, 5), 0);
  EXPECT_EQ(cell(9, 4).code, c.top_left);
  EXPECT_EQ(cell(19, 4).code, c.top_right);
  EXPECT_EQ(cell(9, 8).code, c.bottom_left);
  EXPECT_EQ(cell(19, 8).code, c.bottom_right);
  for (int x = 10; x < 19; ++x) {
    EXPECT_EQ(cell(x, 4).code, 0x95);
    EXPECT_EQ(cell(x, 8).code, 0x95);
  }
  for (int y = 5; y < 8; ++y) {
    EXPECT_EQ(cell(9, y).code, 0x96);
    EXPECT_EQ(cell(19, y).code, 0x96);
    EXPECT_EQ(cell(9, y).attr, attr_of(5));
    EXPECT_EQ(cell(10, y).attr, attr_of(7));
  }
  // The writing area leaves out the frame on each side: the window covers columns 9-19 and rows
  // 4-8 (0-based), the area 10-18 and 5-7.
  EXPECT_EQ(w.w.x1, 10);
  EXPECT_EQ(w.w.y1, 5);
  EXPECT_EQ(w.w.x2, 18);
  EXPECT_EQ(w.w.y2, 7);
  WINclose(&w);
}

INSTANTIATE_TEST_SUITE_P(Corners, FrameTest,
                         testing::Values(FrameCase{"Square", 0, 0x98, 0x99, 0x9A, 0x9B},
                                         FrameCase{"Curved", kWinCurved, 0x9C, 0x9D, 0x9E, 0x9F}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame still takes up its cells here, but they get blanks in the frame colour 34 instead of
// lines; the inside is blanked in 7.
TEST(ToolkitWindow, NoLinesColoursTheFrameCellsOnly) {
  Booted m;
  busy_screen();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, kWinNoLines, 7, 34), 0);
  for (int x = 9; x <= 19; ++x) {
    EXPECT_EQ(cell(x, 4).code, ' ');
    EXPECT_EQ(cell(x, 4).attr, attr_of(34));
    EXPECT_EQ(cell(x, 6).code, ' ');
  }
  EXPECT_EQ(cell(9, 6).attr, attr_of(34));
  EXPECT_EQ(cell(14, 6).attr, attr_of(7));
  WINclose(&w);
}

// Without a frame one colour covers everything, and position 1, 1 is the window's corner cell
// itself, not the cell diagonally inside it.
TEST(ToolkitWindow, NoFrameMakesTheWholeRectangleTheArea) {
  Booted m;
  busy_screen();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, kWinNoFrame, 36), 0);
  EXPECT_EQ(cell(9, 4).code, ' ');
  EXPECT_EQ(cell(9, 4).attr, attr_of(36));
  EXPECT_EQ(cell(19, 8).attr, attr_of(36));
  WINdput(&w, 1, 1, "A");
  EXPECT_EQ(cell(9, 4).code, 'A');
  EXPECT_EQ(cell(9, 4).attr, attr_of(36));
  WINclose(&w);
}

TEST(ToolkitWindow, ShadowDarkensOneColumnRightAndOneLineBelowKeepingTheText) {
  Booted m;
  busy_screen();
  const std::vector<pc::Cell> before = snapshot();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, kWinShadow, 7, 5, 33), 0);
  // The stored corner grows by one column and one line to take in the shadow, so that closing also
  // puts back the cells it darkened.
  EXPECT_EQ(w.x2, 21);
  EXPECT_EQ(w.y2, 10);
  const uint8_t dark = attr_of(33);
  for (int y = 5; y <= 9; ++y) {
    EXPECT_EQ(cell(20, y).attr, dark) << y;
    // The shadow changes the attribute alone; the code must equal that of the same cell before the
    // window opened.
    EXPECT_EQ(cell(20, y).code, before[static_cast<size_t>(y * 80 + 20)].code) << y;
  }
  for (int x = 10; x <= 20; ++x) {
    EXPECT_EQ(cell(x, 9).attr, dark) << x;
    EXPECT_EQ(cell(x, 9).code, before[static_cast<size_t>(9 * 80 + x)].code) << x;
  }
  EXPECT_NE(cell(20, 4).attr, dark);  // beside the first line
  EXPECT_NE(cell(9, 9).attr, dark);   // below the first column
  WINclose(&w);
  EXPECT_EQ(snapshot(), before);
}

// The blanked cells, columns 9 and 21, lie just outside the window's rectangle. A half without its
// partner may not stay on the screen, so each turns into a single blank. Closing must still bring
// both characters back whole, although the window itself never covered those two cells. WINclose
// also leaves buff null.
TEST(ToolkitWindow, WindowOverTheRightHalfOfADoubleWidthCharacterBlanksItsLeftHalf) {
  Booted m;
  dputf(9, 5, "%s", "漢");   // columns 9-10: the window starts on its right half
  dputf(20, 5, "%s", "字");  // columns 20-21: the window ends on its left half
  const std::vector<pc::Cell> before = snapshot();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 4, 20, 8, 0, 7, 5), 0);
  EXPECT_EQ(cell(8, 4).code, ' ');
  EXPECT_EQ(cell(8, 4).half, pc::Half::Single);
  EXPECT_EQ(cell(20, 4).code, ' ');
  EXPECT_EQ(cell(20, 4).half, pc::Half::Single);
  WINclose(&w);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(screen_line(4), from(8, u8"漢         字"));
  EXPECT_EQ(w.buff, nullptr);
}

// The blanked window as a write of every one of its cells, the changes noted included,
// over double-width characters cut at either edge and over the screen's borders.
TEST(ToolkitWindow, BlankingAWindowIsWritingEachOfItsCells) {
  // Corners are 1-based and inclusive, and may lie beyond the screen.
  struct Area {
    int x1, y1, x2, y2;
  };
  // The first two areas are shifted by one column and one line against each other, so their edges
  // cut characters differently. One covers the full screen, two reach past opposite corners, and
  // the last two are three columns wide, with a single inside column.
  const Area areas[] = {{3, 2, 30, 9},   {4, 3, 31, 10},   {6, 1, 68, 25}, {1, 1, 80, 25},
                        {-3, -2, 5, 4},  {75, 22, 84, 28}, {33, 5, 35, 7}, {62, 12, 64, 20}};
  for (const Area& a : areas) {
    Booted m;
    busy_screen();
    // The reference starts as a copy of the same busy screen. Both change records are then
    // emptied, or the text written by busy_screen() would count as changes too.
    pc::Screen written = pc::screen();
    pc::screen().take_changes();
    written.take_changes();
    const uint8_t edge = attr_of(36);
    const uint8_t inside = attr_of(39);
    for (int y = a.y1; y <= a.y2; ++y) {
      for (int x = a.x1; x <= a.x2; ++x) {
        const bool on_edge = x == a.x1 || x == a.x2 || y == a.y1 || y == a.y2;
        // For the areas beyond the screen this is also called with negative or too large
        // positions, so the reference relies on put_single ignoring those.
        written.put_single(x - 1, y - 1, ' ', on_edge ? edge : inside);
      }
    }
    WINframe(a.x1, a.y1, a.x2, a.y2, kWinNoLines, 39, 36, 0);
    const std::string where = std::to_string(a.x1) + "," + std::to_string(a.y1);
    EXPECT_EQ(snapshot(), cells_of(written)) << where;
    EXPECT_EQ(pc::screen().take_changes(), written.take_changes()) << where;
  }
}

// Closing a window puts back what it covered, double-width characters cut at its edges
// and under its shadow included, and notes as changed just the cells that differ.
TEST(ToolkitWindow, ClosingMarksExactlyTheCellsItPutsBack) {
  struct Placed {
    int x1, y1, x2, y2, flags;
  };
  // Between them these cut characters at either edge, cover the full screen, push a shadow past
  // the bottom right corner and start left of column 1.
  const Placed windows[] = {{8, 3, 30, 10, kWinShadow}, {9, 4, 31, 11, kWinCurved | kWinShadow}, {1, 1, 80, 25, 0},
                            {70, 18, 80, 25, kWinShadow}, {-2, 20, 6, 24, 0}};
  for (const Placed& p : windows) {
    const std::string where = std::to_string(p.x1) + "," + std::to_string(p.y1);
    Booted m;
    busy_screen();
    const std::vector<pc::Cell> before = snapshot();
    WINDOW w;
    ASSERT_EQ(WINopen(&w, p.x1, p.y1, p.x2, p.y2, p.flags, 39, 36, 33), 0) << where;
    WINdput(&w, 1, 1, "漢字 text");
    // Taken while the window is open, to tell later which cells the closing has to change. The
    // changes noted so far are dropped next, so that what opening and writing touched is not
    // counted.
    const std::vector<pc::Cell> open = snapshot();
    pc::screen().take_changes();
    WINclose(&w);
    EXPECT_EQ(snapshot(), before) << where;
    // Builds the expected record by hand: for each line the first and last column that differ. If
    // only columns 9 and 14 differ, the range is 9 to 14, with the equal cells between them inside
    // it. Lines without a difference keep their initial entry.
    pc::ScreenChanges differing;
    for (int y = 0; y < pc::kLines; ++y) {
      for (int x = 0; x < pc::kColumns; ++x) {
        const size_t at = static_cast<size_t>(y * pc::kColumns + x);
        // A covered cell that already shows its old content, such as a blank over a blank, must
        // not widen the range.
        if (open[at] == before[at]) continue;
        pc::RowChange& row = differing[static_cast<size_t>(y)];
        row.first = std::min<uint8_t>(row.first, static_cast<uint8_t>(x));
        row.last = static_cast<uint8_t>(x);
      }
    }
    EXPECT_EQ(pc::screen().take_changes(), differing) << where;
  }
}

TEST(ToolkitWindow, TwoWindowsClosedInReverseOrderLeaveTheScreenAsItWas) {
  Booted m;
  busy_screen();
  const std::vector<pc::Cell> before = snapshot();
  WINDOW a;
  WINDOW b;
  ASSERT_EQ(WINopen(&a, 5, 3, 40, 12, kWinShadow, 39, 34, 33), 0);
  WINdput(&a, 1, 1, "漢字 inside a");
  ASSERT_EQ(WINopen(&b, 30, 8, 70, 20, kWinCurved | kWinShadow, 37, 36, 33), 0);
  WINdput(&b, 2, 2, "inside b 表示");
  // Makes sure that something was drawn, as the final comparison would also hold if the windows
  // did nothing.
  EXPECT_NE(snapshot(), before);
  EXPECT_EQ(WINclose(&b), 0);
  EXPECT_EQ(WINclose(&a), 0);
  EXPECT_EQ(snapshot(), before);
}

TEST(ToolkitWindow, WindowsAtTheScreenEdgesSaveOnlyWhatIsOnTheScreen) {
  Booted m;
  busy_screen();
  const std::vector<pc::Cell> before = snapshot();
  WINDOW left;
  WINDOW right;
  ASSERT_EQ(WINopen(&left, 1, 1, 10, 25, kWinShadow, 7, 5, 33), 0);
  ASSERT_EQ(WINopen(&right, 70, 20, 80, 25, kWinShadow, 7, 5, 33), 0);
  WINclose(&right);
  WINclose(&left);
  EXPECT_EQ(snapshot(), before);
}

// Two columns are used up by the frame's sides and leave no inside. WINopen still returns 0 and
// the window has to be closed as usual, while WINframe, called directly, reports the same size
// with -1. FRbox likewise turns down a box two lines high.
TEST(ToolkitWindow, TooSmallWindowIsSavedButNotDrawn) {
  Booted m;
  busy_screen();
  const std::vector<pc::Cell> before = snapshot();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 11, 9, 0, 7, 5), 0);
  EXPECT_EQ(snapshot(), before);
  WINdput(&w, 1, 1, "x");  // the area is empty: nothing is written
  EXPECT_EQ(snapshot(), before);
  WINclose(&w);
  EXPECT_EQ(WINframe(10, 5, 11, 9, 0, 7, 5, 0), -1);
  EXPECT_EQ(FRbox(1, 1, 10, 2, 0), -1);
}

// The outside colour 6 must still be current after each coloured write to the window. WINdprintf
// takes no position or colour: it goes on behind "n=12" in 36, where WINdispf stopped. WINdisp
// leaves the window in colour 5, so WINcolor has to come before WINcls for the area to be cleared
// in 7.
TEST(ToolkitWindow, EachWindowKeepsItsCursorAndColourAndTheOutsideKeepsItsOwn) {
  Booted m;
  color(6);
  _locate(1, 20);
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 30, 10, 0, 7, 5), 0);
  EXPECT_EQ(WINdispf(&w, 2, 1, 36, "n=%d", 12), 4);
  EXPECT_EQ(WINdprintf(&w, "%s", "ab"), 2);
  EXPECT_EQ(screen_line(5), from(9, u8"│ n=12ab            │"));
  EXPECT_EQ(cell(16, 5).attr, attr_of(36));
  EXPECT_EQ(w.w.atr, coloratr(36));
  EXPECT_EQ(currentcolor(), 6);
  WINdisp(&w, 1, 2, 5, "c");
  EXPECT_EQ(cell(10, 6).attr, attr_of(5));
  EXPECT_EQ(currentcolor(), 6);
  WINcolor(&w, 7);
  WINcls(&w);
  EXPECT_EQ(cell(12, 5).code, ' ');
  EXPECT_EQ(cell(10, 6).attr, attr_of(7));
  EXPECT_EQ(cell(9, 5).code, 0x96);  // the frame stays
  WINclose(&w);
}

// Twelve characters go into eight cells: 'i' finds the area full and rolls "abcd" out. The 'l'
// fills the last cell but leaves its roll pending, so "ijkl" stays on the bottom line.
TEST(ToolkitWindow, WritingScrollsInsideTheAreaAndNeverTouchesTheFrame) {
  Booted m;
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 15, 8, 0, 7, 5), 0);  // area of 4 x 2
  WINdput(&w, 1, 1, "abcdefghijkl");
  EXPECT_EQ(screen_line(4), from(9, u8"┌────┐"));
  EXPECT_EQ(screen_line(5), from(9, u8"│efgh│"));
  EXPECT_EQ(screen_line(6), from(9, u8"│ijkl│"));
  EXPECT_EQ(screen_line(7), from(9, u8"└────┘"));
  WINclose(&w);
}

// A flag of 0 means the top line of the frame and 1 the bottom one; pos is -1 for left, 0 for
// centred and 1 for right. The line number is 0-based, as screen_line expects.
struct TitleCase {
  const char* name;
  int flag, pos;
  const char* title;
  int line;
  const char8_t* expected;  // the line from column 10 (0-based 9) on
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, TitleIsPlacedAndCut) {
  Booted m;
  const TitleCase& c = GetParam();
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, 0, 7, 5), 0);
  WINtitle(&w, c.flag, c.pos, 36, c.title);
  const std::string line = screen_line(c.line);
  // A pos other than -1, 0 or 1 puts the title at column 1 of the screen instead of in the frame,
  // so the frame line is compared separately from its tenth column on.
  if (c.pos == 7) {
    EXPECT_EQ(line.substr(0, 2), "AB");
    EXPECT_EQ(line.substr(9), u8(c.expected));
  } else {
    EXPECT_EQ(line, from(9, c.expected));
  }
  // Unlike the window's own output calls, WINtitle leaves its colour behind as the current colour
  // outside.
  EXPECT_EQ(currentcolor(), 36);
  WINclose(&w);
}

// The inside is 9 columns wide. A centred "AB" leaves 7, split into 3 before and 4 after, and the
// 12-letter title is cut to 9.
INSTANTIATE_TEST_SUITE_P(
    Positions, TitleTest,
    testing::Values(TitleCase{"CutToTheInside", 0, -1, "ABCDEFGHIJKL", 4, u8"┌ABCDEFGHI┐"},
                    TitleCase{"Left", 0, -1, "AB", 4, u8"┌AB───────┐"},
                    TitleCase{"Centred", 0, 0, "AB", 4, u8"┌───AB────┐"},
                    TitleCase{"Right", 0, 1, "AB", 4, u8"┌───────AB┐"},
                    TitleCase{"OtherPosIsColumnOne", 0, 7, "AB", 4, u8"┌─────────┐"},
                    TitleCase{"Bottom", 1, 0, "AB", 8, u8"└───AB────┘"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolkitWindow, TitleCutNeverSplitsADoubleWidthCharacter) {
  Booted m;
  WINDOW w;
  ASSERT_EQ(WINopen(&w, 10, 5, 20, 9, 0, 7, 5), 0);
  WINtitle(&w, 0, -1, 7, "ab漢字表示");  // 9 of 10 bytes: the last character gives way to a blank
  EXPECT_EQ(screen_line(4), from(9, u8"┌ab漢字表 ┐"));
  WINclose(&w);
}

// Each cell takes four bytes, so three cells need 12: first all the code words, low byte first,
// then all the attribute words. The high byte of an attribute word tells the half: 0 single, 1
// left, 2 right. Both halves store the full character code.
TEST(ToolkitRect, TextgetKeepsCodesThenAttributeWordsWithTheHalves) {
  Booted m;
  dputf(1, 1, "%s", "A漢");
  std::vector<uint8_t> buf(textsize(1, 1, 3, 1));
  ASSERT_EQ(buf.size(), 12u);
  textget(1, 1, 3, 1, buf.data());
  const uint16_t kan = cell(1, 0).code;
  const std::vector<uint8_t> expected = {
      'A', 0, static_cast<uint8_t>(kan & 0xFF), static_cast<uint8_t>(kan >> 8), static_cast<uint8_t>(kan & 0xFF),
      static_cast<uint8_t>(kan >> 8), 0xE1, 0, 0xE1, 1, 0xE1, 2};
  EXPECT_EQ(buf, expected);
  // Clears the line first, so that the text found afterwards can only come from textput.
  bcls(1, 1, 80, 1);
  textput(1, 1, 3, 1, buf.data());
  EXPECT_EQ(screen_line(0), u8(u8"A漢"));
}

// The buffer holds a right half whose left partner has since been overwritten by 'x'. Putting it
// back as it was would leave half a character, so it becomes a single blank.
TEST(ToolkitRect, TextputNextToChangedCellsLeavesNoOrphanHalf) {
  Booted m;
  dputf(1, 1, "%s", "漢");
  std::vector<uint8_t> buf(textsize(2, 1, 2, 1));
  textget(2, 1, 2, 1, buf.data());  // the right half alone
  dputf(1, 1, "x");
  textput(2, 1, 2, 1, buf.data());
  EXPECT_EQ(cell(1, 0).half, pc::Half::Single);
  EXPECT_EQ(cell(1, 0).code, ' ');
}

// The target is the new top left corner, 1-based; it may be 0, which pushes the first column off
// the screen.
struct MoveCase {
  const char* name;
  int nx, ny;
  std::vector<std::string> lines;  // lines 1-5 after the move
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public testing::TestWithParam<MoveCase> {};

// The move is a copy: source cells outside the target keep their text. The directions matter
// because source and target overlap; copying down from the top line would read lines already
// overwritten and repeat "abcd".
TEST_P(MoveTest, OverlappingMovesKeepTheSource) {
  Booted m;
  const MoveCase& c = GetParam();
  dputf(1, 2, "abcd");
  dputf(1, 3, "efgh");
  dputf(1, 4, "ijkl");
  textmove(1, 2, 4, 4, c.nx, c.ny);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(screen_line(y), c.lines[static_cast<size_t>(y)]) << y;
}

// To the right, "abcd" lands at column 3 and leaves the first two letters: "ababcd". To the left,
// the 'a' falls off, "bcd" fills columns 1-3 and the old 'd' stays in column 4: "bcdd".
INSTANTIATE_TEST_SUITE_P(Directions, MoveTest,
                         testing::Values(MoveCase{"Down", 1, 3, {"", "abcd", "abcd", "efgh", "ijkl"}},
                                         MoveCase{"Up", 1, 1, {"abcd", "efgh", "ijkl", "ijkl", ""}},
                                         MoveCase{"Right", 3, 2, {"", "ababcd", "efefgh", "ijijkl", ""}},
                                         MoveCase{"Left", 0, 2, {"", "bcdd", "fghh", "jkll", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

class FrameLines : public testing::Test {
 protected:
  // The joining mode outlasts a single test, so it is switched off again, or lines drawn by later
  // tests would join too.
  void TearDown() override { FRmode(0); }
  Booted m;
};

TEST_F(FrameLines, JoiningTurnsMeetingCellsIntoJunctions) {
  FRbox(1, 1, 10, 5, 0);
  FRmode(1);
  FRhorz(1, 3, 10, kFrSingle);
  FRvirt(5, 1, 5);
  EXPECT_EQ(screen_line(0), u8(u8"┌───┬────┐"));
  EXPECT_EQ(screen_line(2), u8(u8"├───┼────┤"));
  EXPECT_EQ(screen_line(4), u8(u8"└───┴────┘"));
}

TEST_F(FrameLines, SingleVerticalCrossingADoubleHorizontal) {
  FRbox(1, 1, 10, 5, 0);
  FRmode(1);
  FRhorz(1, 3, 10, kFrDouble);
  FRvirt(5, 2, 4);
  const std::string joined = u8(u8"╞═══╪════╡");  // outside the macro: CP932 has no such characters
  EXPECT_EQ(screen_line(2), joined);
}

TEST_F(FrameLines, WithoutJoiningLinesOverwrite) {
  FRbox(1, 1, 10, 5, 0);
  FRhorz(1, 3, 10, kFrSingle);
  FRvirt(5, 1, 5);
  EXPECT_EQ(screen_line(0), u8(u8"┌───│────┐"));
  EXPECT_EQ(screen_line(2), u8(u8"────│─────"));
  EXPECT_EQ(FRmode(1), 0);
  EXPECT_EQ(FRmode(0), 1);
}

}  // namespace
