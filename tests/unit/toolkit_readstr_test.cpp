// The text field editor and the byte-level text routines behind it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::u8;

constexpr uint8_t kCtrlY = 25;

// The field is columns 11 to 10 + len of line 4; the caller shows the text first.
constexpr int kX = 11;
constexpr int kY = 4;
constexpr int kCyan = 5;

// In text and result a double-width character takes two bytes, and len counts bytes, so "漢字" fills
// a field of 4. shown is UTF-8 instead, because that is what the screen text is compared as.
struct EditCase {
  const char* name;
  const char* text;  // at entry
  int len;
  Keys keys;
  const char* result;
  int key;                 // what readstr returns
  const char8_t* shown;    // the field on the screen afterwards
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ReadstrTest : public testing::TestWithParam<EditCase> {};

TEST_P(ReadstrTest, EditsTheText) {
  const EditCase& c = GetParam();
  pc::test::TestHost host(c.keys);
  tinit();
  char buf[32];
  // The editor changes the text in place, so it works on a copy. 32 bytes leave room for the cases
  // whose text is longer than the field.
  std::snprintf(buf, sizeof buf, "%s", c.text);
  dputf(kX, kY, "%s", buf);
  EXPECT_EQ(readstr(buf, c.len, kX, kY, kCyan), c.key);
  EXPECT_STREQ(buf, c.result);
  EXPECT_EQ(host.keys_left(), 0u);
  // Trailing blanks do not appear in the screen line, which is why a result of "字 " is paired with
  // a shown text of "字".
  EXPECT_EQ(pc::test::screen_line(kY - 1), std::string(kX - 1, ' ') + u8(c.shown));
}

Keys right(int n) { return Keys().key(Key::Right, n); }

// A character is kept or removed whole. Inserting X into "abc漢" makes six bytes; cutting at five
// would leave half of 漢, so all of it goes and "Xabc" remains. Typing 字 over "a漢" covers 'a' and
// the first half of 漢, and the remaining half becomes a blank. An editor ended by a double-width
// character returns its second byte, cast to uint8_t because a plain char may be negative.
INSTANTIATE_TEST_SUITE_P(
    Editing, ReadstrTest,
    testing::Values(
        EditCase{"OverwriteOnTheLastCellStoresAndEnds", "abcde", 5, right(4).text("X"), "abcdX", 'X', u8"abcdX"},
        EditCase{"InsertIntoAFullFieldDropsTheLast", "abcde", 5, Keys().key(Key::Ins).text("X\r"), "Xabcd", 13,
                 u8"Xabcd"},
        EditCase{"InsertRemovesADoubleWidthCharacterThatWouldBeSplit", "abc漢", 5, Keys().key(Key::Ins).text("X\r"),
                 "Xabc", 13, u8"Xabc"},
        EditCase{"RightOnTheLastCharacterOfAFullFieldEnds", "abcde", 5, right(5), "abcde", 4, u8"abcde"},
        EditCase{"RightStopsAtTheEndOfAShortText", "ab", 5, right(3).text("c\r"), "abc", 13, u8"abc"},
        EditCase{"BackSpaceDeletesBeforeTheCursor", "abc", 5, right(2).key(Key::Backspace).text("\r"), "ac", 13,
                 u8"ac"},
        EditCase{"DelDeletesUnderTheCursor", "abc", 5, right(1).key(Key::Del).text("\r"), "ac", 13, u8"ac"},
        EditCase{"DelRemovesADoubleWidthCharacterWhole", "a漢b", 5, right(1).key(Key::Del).text("\r"), "ab", 13,
                 u8"ab"},
        EditCase{"CtrlYClears", "abc", 5, Keys().text(std::string(1, static_cast<char>(kCtrlY)) + "z\r"), "z", 13,
                 u8"z"},
        EditCase{"SingleOverTheFirstHalfBlanksTheSecond", "漢b", 5, Keys().text("X\r"), "X b", 13, u8"X b"},
        EditCase{"DoubleOverASingleAndAHalf", "a漢", 5, Keys().text("字\r"), "字 ", 13, u8"字"},
        EditCase{"DoubleWidthTypedFillsTheField", "", 4, Keys().text("漢字"), "漢字", static_cast<uint8_t>("字"[1]),
                 u8"漢字"},
        EditCase{"DoubleWidthThatDoesNotFitIsIgnored", "ab", 3, right(2).text("漢\r"), "ab", 13, u8"ab"},
        EditCase{"LeftStepsOverADoubleWidthCharacter", "漢a", 5,
                 right(1).key(Key::Left).text("XY\r"), "XYa", 13, u8"XYa"},
        EditCase{"InsertInTheMiddle", "ac", 5, right(1).key(Key::Ins).text("b\r"), "abc", 13, u8"abc"},
        EditCase{"LeadByteWithoutPartnerStaysUntilTypedIn", "ab\x88", 5, Keys().text("\r"), "ab\x88", 13, u8"ab"},
        EditCase{"LeadByteWithoutPartnerIsDroppedByTyping", "ab\x88", 5, right(2).text("c\r"), "abc", 13, u8"abc"},
        EditCase{"ATooLongTextIsKeptWhenTheCursorOnlyPasses", "ab漢cd", 3, right(1).key(Key::Down), "ab漢cd", 24,
                 u8"ab漢cd"},
        EditCase{"ATooLongTextIsCutWhereTheUserTypes", "ab漢cd", 3, Keys().text("x\r"), "xb", 13, u8"xb"},
        EditCase{"EscEnds", "ab", 5, Keys().text("\033"), "ab", 27, u8"ab"},
        EditCase{"CursorUpEndsWithItsFieldCode", "ab", 5, Keys().key(Key::Up), "ab", 5, u8"ab"},
        EditCase{"RollDownEndsWithItsFieldCode", "ab", 5, Keys().key(Key::RollDown), "ab", 3, u8"ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readstr, CellsFreedByBackSpaceAndDelAreBlankedInColour7) {
  // The cursor moves to 'c', Backspace removes the 'b' before it, and Del removes the 'c' now
  // under it. That leaves "ad" and frees the third and fourth cells.
  pc::test::TestHost host(Keys().key(Key::Right, 2).key(Key::Backspace).key(Key::Del).text("\r"));
  tinit();
  char buf[8] = "abcd";
  color(6);
  dputf(kX, kY, "%s", buf);
  const int x0 = kX - 1;
  EXPECT_EQ(readstr(buf, 6, kX, kY, kCyan), 13);
  EXPECT_STREQ(buf, "ad");
  EXPECT_EQ(pc::screen().at(x0 + 1, kY - 1).attr, coloratr(kCyan) & 0xFF);  // "d" redrawn
  EXPECT_EQ(pc::screen().at(x0 + 2, kY - 1).attr, 0xE1);                     // colour 7
  EXPECT_EQ(pc::screen().at(x0 + 3, kY - 1).attr, 0xE1);
  EXPECT_EQ(pc::screen().at(x0, kY - 1).attr, coloratr(6) & 0xFF);           // never redrawn
}

// The argument 4 is the erase colour, which has to cover all 5 cells of the field and not just the
// 2 that held text. "fgh" lies beyond the field and must survive.
TEST(Readstr, CtrlYBlanksTheWholeFieldInTheEraseColour) {
  pc::test::TestHost host(Keys().text(std::string(1, static_cast<char>(kCtrlY)) + "\r"));
  tinit();
  char buf[8] = "ab";
  color(6);
  dputf(kX, kY, "%s", "abcdefgh");
  int pos = 1;
  EXPECT_EQ(__readstr(buf, 5, kX, kY, &pos, kCyan, 4, 0), 13);
  EXPECT_STREQ(buf, "");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pc::screen().at(kX - 1 + i, kY - 1).attr, coloratr(4) & 0xFF) << i;
  EXPECT_EQ(pc::test::screen_line(kY - 1), std::string(kX + 4, ' ') + "fgh");
}

// pos counts from 1, so 4 is the place behind "abc". 'y' and 'z' fill places 4 and 5, the full
// field ends the input, and pos comes back as 6, one beyond the field.
TEST(Readstr, FullFieldSetsPosBehindTheLastCharacter) {
  pc::test::TestHost host(Keys().text("yz"));
  tinit();
  char buf[8] = "abc";
  int pos = 4;  // starts at the end of the text
  EXPECT_EQ(__readstr(buf, 5, kX, kY, &pos, 0, 7, 0), 'z');
  EXPECT_STREQ(buf, "abcyz");
  EXPECT_EQ(pos, 6);
}

TEST(Readstr, StartOnTheSecondByteOfADoubleWidthCharacterMovesBack) {
  pc::test::TestHost host(Keys().text("X\r"));
  tinit();
  char buf[8] = "a漢";
  // 漢 takes places 2 and 3. The start moves back to 2, so X replaces the first half and the second
  // half turns into a blank.
  int pos = 3;
  EXPECT_EQ(__readstr(buf, 5, kX, kY, &pos, 0, 7, 0), 13);
  EXPECT_STREQ(buf, "aX ");
}

TEST(Readstr, CursorShapeFollowsInsertMode) {
  pc::test::TestHost host(Keys().key(Key::Ins).text("\r"));
  int shape_at_return_key = -1;
  host.on_key_wait = [&] {
    // One key left means that Ins has been handled and the editor is waiting for Return. The shape
    // is taken at that moment; the initial -1 would show that no such wait occurred.
    if (host.keys_left() == 1) shape_at_return_key = cursormode();
  };
  tinit();
  char buf[8] = "";
  readstr(buf, 5, kX, kY, 0);
  EXPECT_EQ(shape_at_return_key, 3);
}

// ---- byte-level routines

TEST(StrText, InsertCharacter) {
  // Six bytes hold five characters and the NUL, so the text is full after two insertions. The
  // third leaves it alone instead of pushing out the last character, as strninsc below would.
  char s[6] = "abc";
  strinsc(s, 'X', 1);
  EXPECT_STREQ(s, "aXbc");
  strinsc(s, 'Y', 4);  // at the end
  EXPECT_STREQ(s, "aXbcY");
  strinsc(s, 'Z', 0);  // no room left
  EXPECT_STREQ(s, "aXbcY");
  char t[8] = "ab";
  strinsc(t, 'Q', 5);  // outside the text
  EXPECT_STREQ(t, "ab");
}

// c goes in at byte index i, and n is the greatest length the result may have, not counting the
// NUL.
struct NinsCase {
  const char* text;
  int c, i, n;
  const char* result;
};

void PrintTo(const NinsCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.c << ' ' << c.i << ' ' << c.n; }

class StrninscTest : public testing::TestWithParam<NinsCase> {};

TEST_P(StrninscTest, InsertsAndCuts) {
  const NinsCase& c = GetParam();
  char s[16];
  std::snprintf(s, sizeof s, "%s", c.text);
  strninsc(s, c.c, c.i, c.n);
  EXPECT_STREQ(s, c.result);
}

// A text already longer than n is cut as well: "abcdefg" with n = 5 becomes "Xabcd". At i = n the
// new character itself falls off the end, and an index beyond the text changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StrninscTest,
                         testing::Values(NinsCase{"abc", 'X', 1, 5, "aXbc"}, NinsCase{"abcde", 'X', 1, 5, "aXbcd"},
                                         NinsCase{"abcde", 'X', 5, 5, "abcde"}, NinsCase{"abcdefg", 'X', 0, 5, "Xabcd"},
                                         NinsCase{"ab", 'X', 3, 5, "ab"}, NinsCase{"", 'X', 0, 5, "X"}));

TEST(StrText, InsertStringInFrontIsCutToTheBuffer) {
  char s[8] = "def";
  strinsstr(s, "abc");
  EXPECT_STREQ(s, "abcdef");
  strinsstr(s, "漢");  // 2 + 6 bytes: the buffer holds 7
  EXPECT_STREQ(s, "漢abcde");
  char t[4] = "x";
  // Three bytes fit beside the NUL, and the third would be the first half of 漢, so that character
  // is left out whole. The old "x" is not moved up into the gap but lost.
  strinsstr(t, "ab漢");
  EXPECT_STREQ(t, "ab");
}

TEST(StrText, DeleteByte) {
  char s[8] = "abc";
  strdelc(s, 1);
  EXPECT_STREQ(s, "ac");
  // Index 2 is the terminator of "ac" and -1 lies before the text; both calls must leave it
  // unchanged.
  strdelc(s, 2);
  strdelc(s, -1);
  EXPECT_STREQ(s, "ac");
}

}  // namespace
