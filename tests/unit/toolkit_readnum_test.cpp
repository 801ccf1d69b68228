// The numeric field editors and the number formatting they show values with.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::test::Keys;

constexpr int kX = 21;
constexpr int kY = 6;
constexpr char kCtrlL = 12;
constexpr char kCtrlY = 25;

// The blanks are added because the line can come back without its trailing ones: substr throws
// when the start lies beyond the end, and a shorter result would not match the padded texts of the
// cases.
std::string field(int width) {
  std::string line = pc::test::screen_line(kY - 1) + std::string(80, ' ');
  return line.substr(kX - 1, static_cast<size_t>(width));
}

// Makes a string of the character so that + joins it to a literal; adding a plain char to a
// literal would move the pointer instead.
std::string ctrl(char c) { return std::string(1, c); }

struct IntCase {
  const char* name;
  const char* keys;
  int out;   // 77 at entry
  int key;
  const char* shown;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class ReadintTest : public testing::TestWithParam<IntCase> {};

// With a length of 3 the third stroke ends the input without Return, and its own code is returned.
TEST_P(ReadintTest, ReadsAtMostLenStrokes) {
  const IntCase& c = GetParam();
  pc::test::TestHost host(Keys().text(c.keys));
  tinit();
  int out = 77;
  EXPECT_EQ(readint(&out, 3, kX, kY, 5), c.key);
  EXPECT_EQ(out, c.out);
  EXPECT_EQ(host.keys_left(), 0u);
  EXPECT_EQ(field(3), c.shown);
}

// An ignored key is counted too: in "1x2" the 'x' uses up the second stroke, so '2' is the last
// one. In "12-" the minus is the third stroke and still negates the stored value, although the
// field goes on showing " 12".
INSTANTIATE_TEST_SUITE_P(Strokes, ReadintTest,
                         testing::Values(IntCase{"OtherKeysUseAStroke", "1x2", 12, '2', " 12"},
                                         IntCase{"Minus", "-5\r", -5, 13, " -5"},
                                         IntCase{"ReturnAloneKeepsTheValue", "\r", 77, 13, "   "},
                                         IntCase{"ThreeDigits", "123", 123, '3', "123"},
                                         IntCase{"EscAfterADigitStores", "4\033", 4, 27, "  4"},
                                         IntCase{"MinusLaterStillCounts", "12-", -12, '-', " 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nine nines fit in an int. A tenth would give 9999999999, above 2147483647, so it and the
// eleventh are dropped. Return is then the twelfth stroke and still within the length.
TEST(Readint, DigitsThatWouldOverflowAreIgnored) {
  pc::test::TestHost host(Keys().text("99999999999\r"));
  tinit();
  int out = 0;
  EXPECT_EQ(readint(&out, 12, kX, kY, 0), 13);
  EXPECT_EQ(out, 999999999);
}

// keys is a std::string, unlike in IntCase, because several cases are joined together from ctrl()
// and literals.
struct RealCase {
  const char* name;
  std::string keys;
  float out;  // 3.5 at entry
  int key;
  const char* shown;  // "" when nothing is shown
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class ReadfltTest : public testing::TestWithParam<RealCase> {};

TEST_P(ReadfltTest, ReadsInCalculatorStyle) {
  const RealCase& c = GetParam();
  pc::test::TestHost host(Keys().text(c.keys));
  tinit();
  float out = 3.5f;
  EXPECT_EQ(readflt(&out, 6, 1, kX, kY, 5, 0), c.key);
  EXPECT_FLOAT_EQ(out, c.out);
  EXPECT_EQ(host.keys_left(), 0u);
  EXPECT_EQ(field(6), c.shown);
}

// Width 6 with one decimal leaves four integer positions, the point and one decimal, so the '5' of
// "12345" becomes the decimal. A minus counts only as the very first key: even an ignored 'x'
// before it rules it out, while Ctrl-Y starts the entry afresh. A minus alone shows "-0.0" but
// leaves 3.5 stored, whereas a point alone stores 0 and shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReadfltTest,
    testing::Values(RealCase{"EndsAfterTheLastDecimal", "12.5", 12.5f, '5', "  12.5"},
                    RealCase{"LaterMinusIsIgnored", "1-2.5", 12.5f, '5', "  12.5"},
                    RealCase{"MinusAfterAnIgnoredKeyIsIgnored", "x-3\r", 3.0f, 13, "   3.0"},
                    RealCase{"MinusFirstAfterCtrlY", "5" + ctrl(kCtrlY) + "-4\r", -4.0f, 13, "  -4.0"},
                    RealCase{"FirstMinusMakesItNegative", "-3\r", -3.0f, 13, "  -3.0"},
                    RealCase{"MinusAloneShowsBesideTheLastIntegerPosition", "-\r", 3.5f, 13, "  -0.0"},
                    RealCase{"ReturnAloneKeepsTheValue", "\r", 3.5f, 13, "      "},
                    RealCase{"PointAloneStoresZero", ".\r", 0.0f, 13, "      "},
                    RealCase{"FullIntegerPartGoesOnToTheDecimals", "12345", 1234.5f, '5', "1234.5"},
                    RealCase{"CtrlLBringsBackTheValueAtEntry", "1" + ctrl(kCtrlL) + "\r", 3.5f, 13, "   3.5"},
                    RealCase{"CtrlYStoresZero", "1" + ctrl(kCtrlY) + "\r", 0.0f, 13, "   0.0"},
                    RealCase{"CtrlYThenDigits", ctrl(kCtrlY) + "7\r", 7.0f, 13, "   7.0"},
                    RealCase{"CtrlLAfterCtrlYKeeps", ctrl(kCtrlY) + ctrl(kCtrlL) + "\r", 3.5f, 13, "   3.5"},
                    RealCase{"EscEnds", "4\033", 4.0f, 27, "   4.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readflt, WithoutDecimalsTheLastPositionEndsTheInput) {
  pc::test::TestHost host(Keys().text("1234"));
  tinit();
  double out = 0;
  EXPECT_EQ(readdbl(&out, 3, 0, kX, kY, 0, 0), '3');
  EXPECT_DOUBLE_EQ(out, 123);
  // The third digit ends the input, so the '4' is still in the queue for whoever reads next.
  EXPECT_EQ(host.keys_left(), 1u);
}

TEST(Readflt, CursorWaitsOnTheLastIntegerPositionThenOnEachDecimal) {
  pc::test::TestHost host(Keys().text("1.23"));
  std::vector<int> columns;
  host.on_key_wait = [&] { columns.push_back(pc::console().x()); };
  tinit();
  double out = 0;
  EXPECT_EQ(readdbl(&out, 7, 2, kX, kY, 0, 0), '3');
  EXPECT_DOUBLE_EQ(out, 1.23);
  const int x0 = kX - 1;
  // Width 7 with two decimals puts the integer part at offsets 0 to 3, the point at 4 and the
  // decimals at 5 and 6. The waits before '1' and before '.' are both at offset 3, because integer
  // digits shift in from the right; the waits for '2' and '3' follow at 5 and 6.
  EXPECT_EQ(columns, (std::vector<int>{x0 + 3, x0 + 3, x0 + 5, x0 + 6}));
}

TEST(Readflt, CtrlLShowsTheValueAtEntryAgain) {
  pc::test::TestHost host(Keys().text("9" + ctrl(kCtrlL) + "\r"));
  tinit();
  double out = -42.25;
  EXPECT_EQ(readdbl(&out, 8, 2, kX, kY, 0, 0), 13);
  EXPECT_DOUBLE_EQ(out, -42.25);
  EXPECT_EQ(field(8), "  -42.25");
}

struct FormatCase {
  double v;
  // In flags, 1 separates thousands with commas and 2 writes the minus as the two-byte mark 0x81
  // 0xA2; 3 does both.
  int width, decimals, flags;
  const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.v << ' ' << c.width << ' ' << c.decimals << ' ' << c.flags; }

class SprintdTest : public testing::TestWithParam<FormatCase> {};

TEST_P(SprintdTest, Formats) {
  const FormatCase& c = GetParam();
  char buf[64];
  const int n = sprintd(buf, c.v, c.width, c.decimals, c.flags);
  EXPECT_STREQ(buf, c.text);
  // The result counts bytes, so the two-byte minus mark adds 2.
  EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
}

// The width is a minimum: 1234 in width 3 comes out whole. A value that rounds to zero loses its
// sign, as -0.04 does with one decimal. The minus mark gives way to a plain '-' when it does not
// fit: -5 needs three bytes with the mark, so width 2 yields "-5".
INSTANTIATE_TEST_SUITE_P(
    Table, SprintdTest,
    testing::Values(FormatCase{12.5, 6, 1, 0, "  12.5"}, FormatCase{0, 4, 0, 0, "   0"},
                    FormatCase{-3.25, 7, 2, 0, "  -3.25"}, FormatCase{1234, 3, 0, 0, "1234"},
                    FormatCase{9.96, 4, 1, 0, "10.0"}, FormatCase{-0.04, 5, 1, 0, "  0.0"},
                    FormatCase{1234567.5, 12, 1, 1, " 1,234,567.5"}, FormatCase{123, 5, 0, 1, "  123"},
                    FormatCase{-1234, 8, 0, 1, "  -1,234"}, FormatCase{-1234, 8, 0, 3, " \x81\xA2" "1,234"},
                    FormatCase{-5, 4, 0, 2, " \x81\xA2" "5"}, FormatCase{-5, 2, 0, 2, "-5"},
                    FormatCase{5, 4, 0, 2, "   5"}, FormatCase{1000, 1, 0, 1, "1,000"}));

// The full text would be three blanks and 12345. Four bytes hold the blanks and the NUL, and the
// result is the 3 characters stored, not the 8 that snprintf would report.
TEST(Sprintd, SizedFormNeverRunsPastTheBuffer) {
  char small[4];
  EXPECT_EQ(sprintd(small, sizeof small, 12345.0, 8, 0, 0), 3);
  EXPECT_STREQ(small, "   ");
}

TEST(Putdbl, WritesAtTheScreenCursor) {
  pc::test::TestHost host;
  tinit();
  _locate(kX, kY);
  _putdbl(-7.5, 6, 2, 2);
  // The mark takes two cells and "7.50" four, which fills the width of 6 without padding, so the
  // text begins right at column 21.
  EXPECT_EQ(pc::test::screen_line(kY - 1), std::string(kX - 1, ' ') + pc::test::u8(u8"△7.50"));
}

}  // namespace
