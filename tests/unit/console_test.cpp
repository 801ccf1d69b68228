/*
 * Drives the console with byte strings, escape sequences and typed keys, then reads the result
 * back from the screen cells, the cursor and the modes. The screen and console are reached through
 * global accessors, so each case first builds a TestHost, which starts it from a blank screen with
 * the cursor home. Plain literals hold Shift-JIS, the bytes the console takes, while u8 literals
 * hold the UTF-8 that screen_line gives back. A table of single sequences fixes what each one
 * means, and a comparison of whole console states checks that the way a text is divided into
 * writes makes no difference. The last tests cover line input and the character conversions.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"

namespace {

using pc::Half;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

constexpr uint8_t kReverseWhite = pc::attr::kWhite | pc::attr::kReverse;
// Colour numbers here are not the digits of the escape sequences: 32 stores colour 4, and 44
// stores colour 1. The shift binds tighter than the bar, so the visible bit is added to the
// shifted colour.
constexpr uint8_t kGreen = 4 << pc::attr::kColourShift | pc::attr::kVisible;

TEST(ConsoleStream, CursorPositionIsLineThenColumnFromOne) {
  TestHost host;
  // Sequences count line then column from one, while at() takes column then line from zero, so
  // 3;10 lands at (9, 2). H without numbers goes home, and f positions just as H does.
  pc::con_puts("\033[3;10HA\033[HB\033[25;80fC");
  EXPECT_EQ(pc::screen().at(9, 2).code, 'A');
  EXPECT_EQ(pc::screen().at(0, 0).code, 'B');
  EXPECT_EQ(pc::screen().at(79, 24).code, 'C');
}

// In the second case the 7 holds through its own sequence, but the later 37 on its own drops
// reverse. A background colour is kept as that colour in reverse, so 44 gives colour 1 with the
// reverse bit.
TEST(ConsoleStream, ColourEndsReverseUnlessTheSameSequenceSetsIt) {
  struct Case {
    const char* sequence;
    uint8_t attr;
  } cases[] = {
      {"\033[7;37m", kReverseWhite}, {"\033[7;37m\033[37m", pc::attr::kWhite}, {"\033[7;37m\033[0;32m", kGreen},
      {"\033[32m", kGreen},          {"\033[7m", kReverseWhite},             {"\033[7m\033[m", pc::attr::kWhite},
      {"\033[44m", 1 << pc::attr::kColourShift | pc::attr::kReverse | pc::attr::kVisible},
  };
  for (const Case& c : cases) {
    TestHost host;
    pc::con_puts(c.sequence);
    pc::con_puts("x");
    // The + 1 skips the ESC byte, so a failure message does not send a live sequence to the
    // terminal.
    EXPECT_EQ(pc::screen().at(0, 0).attr, c.attr) << c.sequence + 1;
  }
}

TEST(ConsoleStream, NewlineIsCarriageReturnAndLineFeed) {
  TestHost host;
  // The bare newline already returns to the first column, and the CR LF pair must still count as
  // one line end, or "ef" would land elsewhere.
  pc::con_puts("ab\ncd\r\nef");
  EXPECT_EQ(screen_line(0), "ab");
  EXPECT_EQ(screen_line(1), "cd");
  EXPECT_EQ(screen_line(2), "ef");
}

TEST(ConsoleStream, BottomLineScrollsOnlyWhenTheNextCharacterComes) {
  TestHost host;
  pc::con_puts("top\033[25;80HZ");
  EXPECT_EQ(screen_line(0), "top");
  EXPECT_EQ(pc::screen().at(79, 24).code, 'Z');
  pc::con_puts("Y");
  EXPECT_EQ(screen_line(0), "");
  EXPECT_EQ(pc::screen().at(79, 23).code, 'Z');
  EXPECT_EQ(screen_line(24), "Y");
}

TEST(ConsoleStream, DoubleWidthCharacterNeverStraddlesTheEdge) {
  TestHost host;
  // Column 80 leaves one cell and the character needs two, so that cell stays blank and both
  // halves go to the start of the next line.
  pc::con_puts("\033[1;80H");
  pc::con_puts("漢");
  EXPECT_EQ(pc::screen().at(79, 0).code, ' ');
  EXPECT_EQ(pc::screen().at(0, 1).half, Half::Left);
  EXPECT_EQ(pc::screen().at(1, 1).half, Half::Right);
  EXPECT_EQ(screen_line(1), u8(u8"漢"));
}

TEST(ConsoleStream, WritingOverHalfACharacterBlanksTheOtherHalf) {
  TestHost host;
  // The x lands on the right half of the first character. Its left half must become an ordinary
  // blank, as a half without its partner could not be drawn.
  pc::con_puts("漢字\033[1;2Hx");
  EXPECT_EQ(screen_line(0), u8(u8" x字"));
  EXPECT_EQ(pc::screen().at(0, 0).half, Half::Single);
}

TEST(ConsoleStream, TabAndBackspace) {
  TestHost host;
  // X is written at column 8 and leaves the cursor at 9. Two steps back reach 7, where Y goes;
  // backspace moves without erasing, so X stays.
  pc::con_puts("abc\tX\b\bY");
  EXPECT_EQ(screen_line(0), "abc    YX");  // tab to column 8, two steps back
}

TEST(ConsoleStream, ClearScreenHomesTheCursorAndBellRings) {
  TestHost host;
  pc::con_puts("junk\033[5;5H\033[2J\a");
  EXPECT_EQ(screen_line(0), "");
  EXPECT_EQ(pc::console().x(), 0);
  EXPECT_EQ(pc::console().y(), 0);
  EXPECT_EQ(host.bells, 1);
}

TEST(ConsoleStream, CursorAndFunctionKeyLineModes) {
  TestHost host;
  // Setting these private modes hides and resetting them shows, for the cursor (5) and the
  // function key line (1) alike.
  pc::con_puts("\033[>5h");
  EXPECT_FALSE(pc::console().cursor_visible());
  pc::con_puts("\033[>5l");
  EXPECT_TRUE(pc::console().cursor_visible());
  pc::con_puts("\033[>1h");
  EXPECT_FALSE(pc::console().function_key_line());
  pc::con_puts("\033[>1l");
  EXPECT_TRUE(pc::console().function_key_line());
}

TEST(ConsoleStream, GarbageSequencesNeitherCrashNorLeak) {
  TestHost host;
  std::string junk = "\033[";
  junk += std::string(5000, '9');
  junk += "H\033[;;;;m\033[99999999999999;1HQ";
  pc::con_puts(junk);
  EXPECT_EQ(pc::screen().at(0, 24).code, 'Q');
}

// What a sequence does is decided by the bytes kept of it, the first 32 after ESC [;
// bytes other than digits and ';' count for nothing, and the marker of a private mode
// only as the first.
TEST(ConsoleStream, SequencesAreReadFromTheBytesKept) {
  // With "12" behind them the zeros make exactly 32 bytes, so the line is 12 (y 11) and ";34" is
  // lost, leaving column 0.
  const std::string zeros(30, '0');
  std::string empty_numbers;
  // Sixteen pairs fill the 32 bytes, so the 7 that follows is dropped and the text stays plain
  // white.
  for (int i = 0; i < 16; ++i) empty_numbers += "0;";
  const struct {
    const char* name;
    std::vector<std::string> writes;
    int x, y;  // where the last byte, an A unless said, lands
    // A double-width character is one code, lead byte high: 8A BF gives 0x8ABF.
    uint16_t code;
    uint8_t attr;
    bool cursor_visible;
  } cases[] = {
      {"a position cut after 32 bytes", {"\033[" + zeros + "12;34HA"}, 0, 11, 'A', pc::attr::kWhite, true},
      {"a colour cut after 32 bytes", {"\033[" + empty_numbers + "7mA"}, 0, 0, 'A', pc::attr::kWhite, true},
      {"a control byte inside a sequence", {"\033[2\n;3HA"}, 2, 1, 'A', pc::attr::kWhite, true},
      {"a colon inside a number", {"\033[1:5HA"}, 0, 14, 'A', pc::attr::kWhite, true},
      {"an empty first number", {"\033[;5HA"}, 4, 0, 'A', pc::attr::kWhite, true},
      {"an unknown final byte", {"\033[5;5zA"}, 0, 0, 'A', pc::attr::kWhite, true},
      {"an intermediate byte", {"\033[1 qA"}, 0, 0, 'A', pc::attr::kWhite, true},
      {"an unknown escape", {"\033xA"}, 0, 0, 'A', pc::attr::kWhite, true},
      {"a private marker after the number", {"\033[5>hA"}, 0, 0, 'A', pc::attr::kWhite, true},
      {"a private marker", {"\033[>5hA"}, 0, 0, 'A', pc::attr::kWhite, false},
      {"a sequence split over writes", {"\033", "[", "3;", "5H", "A"}, 4, 2, 'A', pc::attr::kWhite, true},
      {"a colour split over writes", {"\033[7", ";32mA"}, 0, 0, 'A', kGreen | pc::attr::kReverse, true},
      {"a lead byte before an escape", {"\x8A", "\033[2;1HA"}, 0, 1, 'A', pc::attr::kWhite, true},
      {"a lead byte at the end of a write", {"ab\x8A", "\xBF"}, 2, 0, 0x8ABF, pc::attr::kWhite, true},
      {"a lead byte and a letter as the trail", {"\x8A", "A"}, 0, 0, 0x8A41, pc::attr::kWhite, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    // The pieces go to one host, so a half-read sequence or a waiting lead byte must outlive the
    // call that brought it.
    for (const std::string& w : c.writes) pc::con_puts(w);
    EXPECT_EQ(pc::screen().at(c.x, c.y).code, c.code);
    EXPECT_EQ(pc::screen().at(c.x, c.y).attr, c.attr);
    EXPECT_EQ(pc::console().cursor_visible(), c.cursor_visible);
  }
}

// Everything the console keeps, to compare two ways of writing the same bytes.
struct ConsoleState {
  std::vector<pc::Cell> cells;
  int x, y;
  uint8_t attr;
  bool cursor_visible, function_key_line;
  int bells;
  // Compares member by member, so a field added here is compared without further work, but
  // state_of must fill it.
  bool operator==(const ConsoleState&) const = default;
};

ConsoleState state_of(const TestHost& host) {
  // The values are matched to the members by position, so their order must follow the declaration.
  ConsoleState s{{}, pc::console().x(), pc::console().y(), pc::console().attribute(), pc::console().cursor_visible(),
                 pc::console().function_key_line(), host.bells};
  for (int y = 0; y < pc::kLines; ++y) {
    for (int x = 0; x < pc::kColumns; ++x) s.cells.push_back(pc::screen().at(x, y));
  }
  return s;
}

// A text written at once, byte by byte, or in two writes split anywhere leaves the
// console in the same state.
TEST(ConsoleStream, WritesCutAnywhereGiveTheSameScreen) {
  std::string long_sequence = "\033[";
  // Forty bytes of numbers pass the 32 that are kept, so some of the cuts fall among bytes already
  // being dropped.
  for (int i = 0; i < 20; ++i) long_sequence += "3;";
  const std::string texts[] = {
      "ab\033[3;5Hcd\033[7;32mef\033[m漢字gh\tij\r\nkl\bm\a",
      long_sequence + "7mxy\033[>5h\033[>1h\033[?25h",
      "\x8A\xBFx\x8A\033[2;1Hy\x8A\x7F\x8A\x20z",
      "\033[1;77Habcdef漢\033[25;78Hxyz漢\033[25;80H漢",
      "\x7F\x80\xA0\xA1\xDF\xFD\xFE\xFF\033[1;2H字",
      "漢字かな\033[1;2Hxy\033[1;5Hw\033[s\033[10;10H\033[uq",
      "\033[5;5Habcdefgh\033[5;3H\033[K\033[6;8Hx\033[1K\033[7;1H\033[J\033[2;2H\033*r",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Kept outside the blocks below, since each run needs its own host and the previous one must
    // be gone before the next is built.
    ConsoleState whole;
    {
      TestHost host;
      pc::con_puts(text);
      whole = state_of(host);
    }
    {
      TestHost host;
      for (char c : text) pc::console().put(c);
      EXPECT_TRUE(state_of(host) == whole) << "byte by byte";
    }
    // Cuts run from 1 to size - 1, so neither part is empty.
    for (size_t cut = 1; cut < text.size(); ++cut) {
      TestHost host;
      pc::con_puts(text.substr(0, cut));
      pc::con_puts(text.substr(cut));
      EXPECT_TRUE(state_of(host) == whole) << "cut at " << cut;
    }
  }
}

// 4,096 bytes at most, and never half a character: the text written next stays itself.
TEST(ConsoleStream, APrintfTooLongForTheScreenIsCutOnACharacterBoundary) {
  TestHost host;
  std::string text = "ab";
  for (int i = 0; i < 3000; ++i) text += "\x8A\xBF";  // 漢
  pc::con_puts("\033[H");
  // The result is the full length, 2 + 3000 * 2, although less is shown. Had half a character been
  // sent, the A after it would be taken as its trail byte.
  EXPECT_EQ(pc::con_printf("%s", text.c_str()), 6002);
  pc::con_puts("A");
  EXPECT_EQ(pc::screen().at(pc::console().x() - 1, pc::console().y()).code, 'A');
}

// The size counts the terminator: 4 leaves three bytes, which hold "abc" but just one two-byte
// character. Esc discards what was typed so far, and backspace on an empty line does nothing.
TEST(ConsoleLineInput, EditsWithBackspaceAndEscAndKeepsToTheBuffer) {
  struct Case {
    const char* typed;
    int size;
    const char* line;
  } cases[] = {
      {"dir\r", 81, "dir"}, {"dx\bir\r", 81, "dir"}, {"abc\033ls\r", 81, "ls"},
      {"abcdef\r", 4, "abc"}, {"\b\b\r", 81, ""},   {"漢字\r", 4, "漢"},
  };
  for (const Case& c : cases) {
    TestHost host(pc::test::Keys().text(c.typed));
    char buf[81];
    pc::console().read_line(buf, c.size);
    EXPECT_STREQ(buf, c.line) << c.typed;
  }
}

TEST(ConsoleLineInput, EchoRubsOutAcrossTheLineWrap) {
  TestHost host(pc::test::Keys().text("abcd\b\b\b\r"));
  // From column 79, a and b end the first line and c and d start the second, so the third
  // backspace has to go back over the wrap to erase b.
  pc::con_puts("\033[1;79H");
  char buf[81];
  pc::console().read_line(buf, sizeof buf);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(pc::screen().at(78, 0).code, 'a');
  EXPECT_EQ(pc::screen().at(79, 0).code, ' ');
  EXPECT_EQ(screen_line(1), "");
}

TEST(Sjis, ConversionsAndCuts) {
  EXPECT_EQ(pc::sjis_to_utf8("ﾒﾆｭｰ栄養"), u8(u8"ﾒﾆｭｰ栄養"));
  EXPECT_EQ(pc::utf8_to_sjis(u8(u8"表示①")), "表示①");
  EXPECT_EQ(pc::utf8_to_sjis(u8(u8"〜")), "～");  // the wave dash of other systems
  const std::string emoji = u8(u8"\U0001F600a");  // outside CP932
  EXPECT_EQ(pc::utf8_to_sjis(emoji), "?a");
  EXPECT_EQ(pc::sjis_to_utf8("\x81"), u8(u8"\uFFFD"));
  // Three bytes would split the first two-byte character, so the fit is 2; a limit beyond the text
  // gives its length.
  EXPECT_EQ(pc::sjis_fit("ab漢字", 3), 2u);
  EXPECT_EQ(pc::sjis_fit("ab漢字", 4), 4u);
  EXPECT_EQ(pc::sjis_fit("ab漢字", 99), 6u);
  // 0x95, 0x98 and 0xE0 are lead bytes in Shift-JIS text; taken as single cells they are
  // line-drawing characters.
  EXPECT_EQ(pc::single_glyph(0x95), U'─');
  EXPECT_EQ(pc::single_glyph(0x98), U'┌');
  EXPECT_EQ(pc::single_glyph(0xE0), char32_t{0x2550});  // double horizontal line
  EXPECT_EQ(pc::single_glyph(0xB1), U'ｱ');
}

}  // namespace
