// Colours, cursors and the writing rules of the full screen and the active area.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::test::u8;

// A fresh machine with the toolkit started.
struct Booted {
  // Members are built before the constructor body runs, so the test host is in place by the time
  // tinit() touches the machine.
  pc::test::TestHost host;
  Booted() { tinit(); }
};

// Takes 0-based coordinates, while the toolkit calls count columns and lines from 1: what dputf(1,
// 1, ...) writes is read back with cell(0, 0).
const pc::Cell& cell(int x, int y) { return pc::screen().at(x, y); }

// Joins the two bytes of a double-width character into the code a cell holds, lead byte high: 0x8A
// 0xBF becomes 0x8ABF. Both bytes go through uint8_t first, because a signed char of 0x80 or more
// would spread its sign bit over the other byte.
uint16_t sjis(const char* two_bytes) {
  return static_cast<uint16_t>(static_cast<uint8_t>(two_bytes[0]) << 8 | static_cast<uint8_t>(two_bytes[1]));
}

// An area of columns 11-20 and lines 6-8 (0-based 10-19, 5-7).
void small_area() {
  // The corners are set directly in Act and are absolute and 0-based. The closing locate(1, 1) is
  // relative to the area and brings the cursor inside it, to column 10 of row 5.
  Act.x1 = 10;
  Act.y1 = 5;
  Act.x2 = 19;
  Act.y2 = 7;
  locate(1, 1);
}

// The start word 0xE1 differs from the 0x4E1 that color(7) stores, yet currentcolor() reads both
// as 7.
TEST(ToolkitStart, TinitSetsWhiteBlinkingCursorAtTopLeft) {
  Booted m;
  EXPECT_EQ(Act.atr, 0xE1);
  EXPECT_EQ(currentcolor(), 7);
  EXPECT_EQ(cursormode(), 2);
  EXPECT_EQ(___Ymax, 25);
  EXPECT_EQ(TABwid, 8);
  EXPECT_EQ(Act.x1, 0);
  EXPECT_EQ(Act.x2, 79);
  EXPECT_EQ(Act.y2, 24);
  EXPECT_TRUE(pc::console().cursor_visible());
  EXPECT_EQ(pc::console().cursor_shape(), pc::CursorShape::Blinking);
}

// The escape sequence hides the function key line. In the first block it comes after tinit(), so
// tterm() has a shown line to bring back; in the second it comes before, so tterm() leaves the
// line hidden. That is why the second block uses a bare TestHost instead of Booted.
TEST(ToolkitStart, TtermShowsTheFunctionKeyLineOnlyIfItWasShownAtStart) {
  {
    Booted m;
    pc::con_puts("\033[>1h");
    tterm();
    EXPECT_TRUE(pc::console().function_key_line());
  }
  {
    pc::test::TestHost host;
    pc::con_puts("\033[>1h");
    tinit();
    tterm();
    EXPECT_FALSE(pc::console().function_key_line());
  }
}

// With 20 lines, _locate(1, 30) stops at row 19. That also leaves the cursor away from the top, so
// the final currentY() of 0 comes from cscreen(0) and not from an earlier position.
TEST(ToolkitStart, CscreenResetsAreaAndCursorsAndKnowsTwentyLines) {
  Booted m;
  small_area();
  _locate(40, 10);
  cscreen(1);
  EXPECT_EQ(___Ymax, 20);
  EXPECT_EQ(Act.y2, 19);
  _locate(1, 30);
  EXPECT_EQ(currentY(), 19);
  cscreen(0);
  EXPECT_EQ(___Ymax, 25);
  EXPECT_EQ(Act.x1, 0);
  EXPECT_EQ(Act.xp, 0);
  EXPECT_EQ(currentX(), 0);
  EXPECT_EQ(currentY(), 0);
}

// In these cases the low three bits of the code move up to bits 5-7 of the word and bit 0 is set,
// while 16, 32, 64 and 128 become 0x02, 0x04, 0x08 and 0x10. Code 33 is 32 + 1, so it gives 0x04 +
// 0x20 + 0x01 = 0x25. Codes 0 and 8 differ in 0x400 alone, and 15 does not survive the round trip:
// it comes back as 7.
struct ColourCase {
  int code;
  uint16_t atr;
  int current;  // what currentcolor gives back
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase; without it a failing case is shown as raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "code " << c.code; }

class ColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, CodeGivesAttributeWordAndBack) {
  Booted m;
  const ColourCase& c = GetParam();
  color(c.code);
  EXPECT_EQ(Act.atr, c.atr);
  EXPECT_EQ(currentcolor(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Codes, ColourTest,
                         testing::Values(ColourCase{0, 0x001, 0}, ColourCase{8, 0x401, 8}, ColourCase{7, 0x4E1, 7},
                                         ColourCase{5, 0x4A1, 5}, ColourCase{15, 0x0E1, 7}, ColourCase{33, 0x025, 33},
                                         ColourCase{39, 0x0E5, 39}, ColourCase{16 + 2, 0x043, 18},
                                         ColourCase{64 + 4, 0x089, 68}, ColourCase{128 + 6, 0x0D1, 134}));

// color_ also makes its code the current colour, which is how bcls then comes to blank with 33
// (0x25). The rectangle with its left edge right of its right edge changes neither cells nor
// current colour.
TEST(ToolkitColour, ColorRectangleKeepsCharactersAndBclsBlanks) {
  Booted m;
  dputf(1, 1, "abc");
  color_(2, 1, 3, 1, 33);
  EXPECT_EQ(currentcolor(), 33);
  EXPECT_EQ(cell(0, 0).attr, 0xE1);
  EXPECT_EQ(cell(1, 0).attr, 0x25);
  EXPECT_EQ(cell(2, 0).code, 'c');
  color_(3, 1, 2, 1, 5);  // inverted: nothing at all
  EXPECT_EQ(currentcolor(), 33);
  bcls(1, 1, 2, 1);
  EXPECT_EQ(cell(0, 0).code, ' ');
  EXPECT_EQ(cell(1, 0).attr, 0x25);
  EXPECT_EQ(cell(2, 0).code, 'c');
}

// Mode 2, visible and blinking, is what tinit() sets and is checked with it; here 3 is visible and
// steady, and 1 is hidden.
TEST(ToolkitCursor, CursorModeMapsToConsoleVisibilityAndShape) {
  Booted m;
  cursor(3);
  EXPECT_TRUE(pc::console().cursor_visible());
  EXPECT_EQ(pc::console().cursor_shape(), pc::CursorShape::Steady);
  cursor(1);
  EXPECT_FALSE(pc::console().cursor_visible());
  EXPECT_EQ(cursormode(), 1);
}

TEST(ToolkitCursor, LocateClampsToTheScreenAndMovesTheConsoleCursor) {
  Booted m;
  _locate(0, 99);
  EXPECT_EQ(currentX(), 0);
  EXPECT_EQ(currentY(), 24);
  _locate(120, 3);
  EXPECT_EQ(currentX(), 79);
  EXPECT_EQ(pc::console().x(), 79);
  EXPECT_EQ(pc::console().y(), 2);
}

// locate counts from the area's corner, but Act.xp and Act.yp hold absolute 0-based positions.
// Act.Vofs has to follow them: two bytes per cell in rows of 80, so column 19 of row 6 is at 2 *
// (480 + 19) = 998.
TEST(ToolkitCursor, AreaLocateClampsToTheArea) {
  Booted m;
  small_area();
  locate(-3, 99);
  EXPECT_EQ(Act.xp, 10);
  EXPECT_EQ(Act.yp, 7);
  locate(50, 2);
  EXPECT_EQ(Act.xp, 19);
  EXPECT_EQ(Act.Vofs, 2 * (80 * 6 + 19));
  EXPECT_EQ(pc::console().x(), 19);
  EXPECT_EQ(pc::console().y(), 6);
}

TEST(ToolkitWriting, ConsoleOutputContinuesWhereTheToolkitLeftTheCursor) {
  Booted m;
  dputf(10, 3, "ab");
  pc::con_puts("c");
  EXPECT_EQ(pc::test::screen_line(2), "         abc");
}

// The character needs two cells and one is left, so column 79 stays blank and both halves go to
// the start of row 1. The right half carries the full two-byte code as well, and the cursor ends
// behind it at column 2.
TEST(ToolkitWriting, DoubleWidthOnLastScreenColumnStartsOnTheNextLine) {
  Booted m;
  _locate(80, 1);
  _putstr("漢");
  EXPECT_EQ(cell(79, 0).code, ' ');
  EXPECT_EQ(cell(0, 1).half, pc::Half::Left);
  EXPECT_EQ(cell(1, 1).code, sjis("漢"));
  EXPECT_EQ(currentX(), 2);
}

// The right half would otherwise land in column 20, outside the area.
TEST(ToolkitWriting, DoubleWidthOnLastAreaColumnStartsOnTheNextLine) {
  Booted m;
  small_area();
  locate(10, 1);
  putstr("漢");
  EXPECT_EQ(cell(19, 5).code, ' ');
  EXPECT_EQ(cell(20, 5).code, ' ');
  EXPECT_EQ(cell(10, 6).half, pc::Half::Left);
  EXPECT_EQ(cell(11, 6).half, pc::Half::Right);
}

TEST(ToolkitWriting, LeadByteIsHeldUntilItsPartnerArrives) {
  Booted m;
  const char* kan = "漢";
  _locate(1, 1);
  _putchr(kan[0]);
  EXPECT_EQ(cell(0, 0).code, ' ');
  _putchr(kan[1]);
  EXPECT_EQ(cell(0, 0).code, sjis(kan));
  EXPECT_EQ(cell(0, 0).half, pc::Half::Left);
}

// The last cell of the bottom line is written without scrolling; the roll waits for
// the next character and a cursor move in between cancels it.
struct RollCase {
  // Becomes part of the test name, so it must be unique and hold only letters and digits.
  const char* name;
  bool area;
  bool move_between;
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class RollTest : public testing::TestWithParam<RollCase> {};

TEST_P(RollTest, LastCellLeavesARollPending) {
  Booted m;
  const RollCase& c = GetParam();
  // Written to the screen's first line in both variants: the full-screen case scrolls it away,
  // while in the area case it lies outside and must survive.
  dputf(1, 1, "top");
  const int last_x = c.area ? 19 : 79;
  const int last_y = c.area ? 7 : 24;
  const int top_y = c.area ? 5 : 0;
  if (c.area) {
    small_area();
    putstr("top");
    locate(10, 3);
    // Act.rf is 1 while the roll is pending, and the cursor stays on the cell just written instead
    // of moving past the edge.
    putchr('A');
    EXPECT_EQ(Act.rf, 1);
    EXPECT_EQ(Act.xp, last_x);
  } else {
    _locate(80, 25);
    _putchr('A');
    EXPECT_EQ(currentX(), last_x);
    EXPECT_EQ(currentY(), last_y);
  }
  // Nothing has scrolled so far: 'A' is in the corner, "top" is still on the first line and the
  // console cursor rests on the corner too.
  EXPECT_EQ(cell(last_x, last_y).code, 'A');
  EXPECT_EQ(pc::console().x(), last_x);
  EXPECT_EQ(pc::console().y(), last_y);
  const int first_x = c.area ? 10 : 0;
  EXPECT_EQ(cell(first_x, top_y).code, 't');

  // After the move 'B' goes to the first cell and the pending roll is dropped, so 'A' is still on
  // the bottom line.
  if (c.move_between) {
    if (c.area) {
      locate(1, 1);
      putchr('B');
    } else {
      _locate(1, 1);
      _putchr('B');
    }
    EXPECT_EQ(cell(last_x, last_y).code, 'A');
    EXPECT_EQ(cell(first_x, top_y).code, 'B');
    return;
  }
  // This character carries out the roll before it is written. In the area 'A' moves from row 7 to
  // row 6 and 'B' starts row 7 at column 10.
  if (c.area) {
    putchr('B');
  } else {
    _putchr('B');
  }
  EXPECT_EQ(cell(last_x, last_y - 1).code, 'A');
  EXPECT_EQ(cell(first_x, last_y).code, 'B');
  EXPECT_EQ(cell(first_x, top_y).code, ' ');    // "top" scrolled away
  if (c.area) {
    EXPECT_EQ(cell(0, 0).code, 't');  // outside the area: untouched
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, RollTest,
                         testing::Values(RollCase{"Screen", false, false}, RollCase{"ScreenMoveCancels", false, true},
                                         RollCase{"Area", true, false}, RollCase{"AreaMoveCancels", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two writers have different stops: on the screen columns 9 and 17, in the area column 8 when
// starting from 5. The + 1 turns the 0-based positions into columns.
TEST(ToolkitWriting, TabStopsOnScreenAndInArea) {
  Booted m;
  _locate(5, 3);
  _putchr('\t');
  EXPECT_EQ(currentX() + 1, 9);
  _putchr('\t');
  EXPECT_EQ(currentX() + 1, 17);
  small_area();
  locate(5, 1);
  putchr('\t');
  EXPECT_EQ(Act.xp - Act.x1 + 1, 8);
  putchr('\t');  // a stop beyond the area ends the line
  EXPECT_EQ(Act.yp, 6);
  EXPECT_EQ(Act.xp, 10);
}

// After "abc" two backspaces put the cursor on the b, which X replaces. \v and \f draw nothing and
// leave the cursor on the top line, since the Y after \r lands there. \n goes down and back to the
// first column, so Z starts row 1.
TEST(ToolkitWriting, ControlCodes) {
  Booted m;
  _locate(1, 1);
  _putstr("abc\b\bX\v\f");
  EXPECT_EQ(pc::test::screen_line(0), "aXc");
  _putstr("\rY\nZ");
  EXPECT_EQ(pc::test::screen_line(0), "YXc");
  EXPECT_EQ(pc::test::screen_line(1), "Z");
  _putchr('\a');
  EXPECT_EQ(m.host.bells, 1);
}

// The area has three lines, so the third \n arrives on its last line and rolls "1" out, leaving 2,
// 3 and 4 on rows 5 to 7.
TEST(ToolkitWriting, LineFeedOnTheLastLineScrollsOnlyTheArea) {
  Booted m;
  dputf(1, 1, "outside");
  small_area();
  putstr("1\n2\n3\n4");
  EXPECT_EQ(pc::test::screen_line(5), "          2");
  EXPECT_EQ(pc::test::screen_line(7), "          4");
  EXPECT_EQ(pc::test::screen_line(0), "outside");
}

// The x's fill columns 0-24, so there is text on both sides of the area to show a clear that
// reaches too far. RollUp() moves "two" to the first area line, blanks the line it leaves and puts
// the cursor at the start of the last one. clrline(1) counts lines within the area, so it clears
// row 5.
TEST(ToolkitArea, TclsClrlineAndRollUp) {
  Booted m;
  for (int y = 1; y <= 25; ++y) dputf(1, y, "%s", "xxxxxxxxxxxxxxxxxxxxxxxxx");
  small_area();
  color(33);
  tcls();
  EXPECT_EQ(cell(10, 5).code, ' ');
  EXPECT_EQ(cell(19, 7).attr, 0x25);
  EXPECT_EQ(cell(9, 5).code, 'x');
  EXPECT_EQ(cell(20, 7).code, 'x');
  putstr("one");
  locate(1, 2);
  putstr("two");
  RollUp();
  EXPECT_EQ(cell(10, 5).code, 't');
  EXPECT_EQ(cell(10, 6).code, ' ');
  EXPECT_EQ(Act.yp, 7);
  EXPECT_EQ(Act.xp, 10);
  clrline(1);
  EXPECT_EQ(cell(10, 5).code, ' ');
  EXPECT_EQ(cell(9, 5).code, 'x');
}

// The return value is the number of bytes written after the cut. An 'a' and 255 pairs make exactly
// 511; without it 255 pairs make 510, and half of another pair would be needed to reach 511. dispf
// also leaves its colour, 5, as the current one.
TEST(ToolkitFormat, FormattedOutputIsCutAt511BytesAndNeverSplitsACharacter) {
  Booted m;
  std::string many(600, 'a');
  EXPECT_EQ(dputf(1, 1, "%s", many.c_str()), 511);
  std::string kanji;
  for (int i = 0; i < 300; ++i) kanji += "漢";
  EXPECT_EQ(dputf(1, 1, "a%s", kanji.c_str()), 511);  // 1 + 255 pairs
  EXPECT_EQ(dputf(1, 1, "%s", kanji.c_str()), 510);   // the 256th pair does not fit
  EXPECT_EQ(dispf(1, 1, 5, "%d", 42), 2);
  EXPECT_EQ(currentcolor(), 5);
}

TEST(ToolkitFormat, TclsAndClrlineUseTheCurrentColour) {
  Booted m;
  color(36);
  _tcls();
  // A cell keeps only the low byte of the attribute word, hence the mask.
  EXPECT_EQ(cell(79, 24).attr, coloratr(36) & 0xFF);
  EXPECT_EQ(currentX(), 0);
  color(7);
  _clrline(25);
  EXPECT_EQ(cell(40, 24).attr, 0xE1);
  EXPECT_EQ(cell(40, 23).attr, coloratr(36) & 0xFF);
}

}  // namespace
