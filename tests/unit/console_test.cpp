#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"

namespace {

using pc::Half;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

constexpr uint8_t kReverseWhite = pc::attr::kWhite | pc::attr::kReverse;
constexpr uint8_t kGreen = 4 << pc::attr::kColourShift | pc::attr::kVisible;

TEST(ConsoleStream, CursorPositionIsLineThenColumnFromOne) {
  TestHost host;
  pc::con_puts("\033[3;10HA\033[HB\033[25;80fC");
  EXPECT_EQ(pc::screen().at(9, 2).code, 'A');
  EXPECT_EQ(pc::screen().at(0, 0).code, 'B');
  EXPECT_EQ(pc::screen().at(79, 24).code, 'C');
}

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
    EXPECT_EQ(pc::screen().at(0, 0).attr, c.attr) << c.sequence + 1;
  }
}

TEST(ConsoleStream, NewlineIsCarriageReturnAndLineFeed) {
  TestHost host;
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
  pc::con_puts("\033[1;80H");
  pc::con_puts("漢");
  EXPECT_EQ(pc::screen().at(79, 0).code, ' ');
  EXPECT_EQ(pc::screen().at(0, 1).half, Half::Left);
  EXPECT_EQ(pc::screen().at(1, 1).half, Half::Right);
  EXPECT_EQ(screen_line(1), u8(u8"漢"));
}

TEST(ConsoleStream, WritingOverHalfACharacterBlanksTheOtherHalf) {
  TestHost host;
  pc::con_puts("漢字\033[1;2Hx");
  EXPECT_EQ(screen_line(0), u8(u8" x字"));
  EXPECT_EQ(pc::screen().at(0, 0).half, Half::Single);
}

TEST(ConsoleStream, TabAndBackspace) {
  TestHost host;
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

// 4,096 bytes at most, and never half a character: the text written next stays itself.
TEST(ConsoleStream, APrintfTooLongForTheScreenIsCutOnACharacterBoundary) {
  TestHost host;
  std::string text = "ab";
  for (int i = 0; i < 3000; ++i) text += "\x8A\xBF";  // 漢
  pc::con_puts("\033[H");
  EXPECT_EQ(pc::con_printf("%s", text.c_str()), 6002);
  pc::con_puts("A");
  EXPECT_EQ(pc::screen().at(pc::console().x() - 1, pc::console().y()).code, 'A');
}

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
  EXPECT_EQ(pc::sjis_fit("ab漢字", 3), 2u);
  EXPECT_EQ(pc::sjis_fit("ab漢字", 4), 4u);
  EXPECT_EQ(pc::sjis_fit("ab漢字", 99), 6u);
  EXPECT_EQ(pc::single_glyph(0x95), U'─');
  EXPECT_EQ(pc::single_glyph(0x98), U'┌');
  EXPECT_EQ(pc::single_glyph(0xE0), char32_t{0x2550});  // double horizontal line
  EXPECT_EQ(pc::single_glyph(0xB1), U'ｱ');
}

}  // namespace
