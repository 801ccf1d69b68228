/*
 * Drives a menu with keys fed through the test host and checks what each call returns and what
 * stands on the screen. The table cases make several calls on one menu, so the item carried from
 * call to call shows in the results. The highlight tests let the keys run out while the menu still
 * waits, and then look at the screen. The remaining tests cover the small helpers for line ends,
 * the date and the cursor.
 */
#include "common/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::Key;
using pc::test::Keys;

Menu six_items() {
  Menu m(6, 1);
  m.initmenu(0, "title");
  for (int i = 1; i <= 6; ++i) m.initmenu(i, "item");
  return m;
}

struct CurmenuCase {
  const char* name;
  std::vector<Keys> calls;     // the keys of successive curmenu calls on one menu
  std::vector<int> results;    // what each call returns
};

void PrintTo(const CurmenuCase& c, std::ostream* os) { *os << c.name; }

class CurmenuTest : public testing::TestWithParam<CurmenuCase> {};

TEST_P(CurmenuTest, ReturnsTheChosenItem) {
  const CurmenuCase& c = GetParam();
  pc::test::TestHost host;
  // The menu is made once for the whole case, because a call starts from the item the last one
  // left: after 5, Esc returns 0 and a lone Return gives 5 again.
  Menu menu = six_items();
  for (size_t i = 0; i < c.calls.size(); ++i) {
    host.feed(c.calls[i]);
    EXPECT_EQ(menu.curmenu(1, 1), c.results[i]) << "call " << i;
    // A key left over would mean that the call returned before the Return or Esc meant to end it.
    EXPECT_EQ(host.keys_left(), 0u);
  }
}

Keys k(const char* text) { return Keys().text(text); }

// A single digit beyond the items stands, so 7 returns 7, but 12 falls back to its last digit, 2.
// A typed digit does not move the item the cursor keys count from: after 3 the item is still 1,
// and Down gives 2.
INSTANTIATE_TEST_SUITE_P(
    DigitRules, CurmenuTest,
    testing::Values(
        CurmenuCase{"Digit", {k("4\r")}, {4}},
        CurmenuCase{"TwoDigitsBeyondItemsKeepTheLast", {k("12\r")}, {2}},
        CurmenuCase{"DigitBeyondItems", {k("7\r")}, {7}},
        CurmenuCase{"BeyondItemsThenDownGoesToFirst", {k("7\r"), Keys().key(Key::Down).text("\r")}, {7, 1}},
        CurmenuCase{"BeyondItemsThenUpStepsDown", {k("7\r"), Keys().key(Key::Up).text("\r")}, {7, 6}},
        CurmenuCase{"Zero", {k("0\r")}, {0}},
        CurmenuCase{"ReturnFirstKeepsItem", {k("\r")}, {1}},
        CurmenuCase{"DownWrapsToFirst", {k("6\r"), Keys().key(Key::Down).text("\r")}, {6, 1}},
        CurmenuCase{"UpWrapsToLast", {Keys().key(Key::Up).text("\r")}, {6}},
        CurmenuCase{"CursorAfterDigitCountsFromItem", {Keys().text("3").key(Key::Down).text("\r")}, {2}},
        CurmenuCase{"DigitsContinueAfterCursor", {Keys().text("1").key(Key::Down).text("2\r")}, {2}},
        CurmenuCase{"EscReturnsZeroAndKeepsItem", {k("5\r"), k("\033"), k("\r")}, {5, 0, 5}},
        CurmenuCase{"LeftRightDoNothing", {Keys().key(Key::Left).key(Key::Right).text("\r")}, {1}},
        CurmenuCase{"FourthDigitStartsAgain", {k("0012\r")}, {2}},
        CurmenuCase{"ItemComesBackNextCall", {k("3\r"), k("\r")}, {3, 3}}),
    [](const testing::TestParamInfo<CurmenuCase>& info) { return std::string(info.param.name); });

TEST(Curmenu, HighlightsTheTypedNumber) {
  pc::test::TestHost host(Keys().text("3"));
  Menu menu = six_items();
  // No Return is fed, so curmenu runs dry waiting for the key after the 3, with the highlight
  // still on the screen.
  EXPECT_TRUE(pc::test::run([&] { menu.curmenu(1, 1); }).dry);
  const uint8_t reverse_white = pc::attr::kWhite | pc::attr::kReverse;
  EXPECT_EQ(pc::screen().at(1, 4).attr, reverse_white);  // item 3 on line 1 + 3
  EXPECT_EQ(pc::screen().at(1, 2).attr, pc::attr::kWhite);
  EXPECT_EQ(pc::screen().at(1, 1).attr, 4 << pc::attr::kColourShift | pc::attr::kVisible);  // green title
  EXPECT_EQ(pc::test::screen_line(1), " [title]");
  EXPECT_EQ(pc::test::screen_line(4), " 3 item");
}

TEST(Curmenu, ZeroHighlightsTheTitle) {
  pc::test::TestHost host(Keys().text("0"));
  Menu menu = six_items();
  EXPECT_TRUE(pc::test::run([&] { menu.curmenu(1, 1); }).dry);
  EXPECT_EQ(pc::screen().at(1, 1).attr, pc::attr::kWhite | pc::attr::kReverse);
  EXPECT_EQ(pc::screen().at(1, 2).attr, pc::attr::kWhite);
}

TEST(Ncut, CutsAtTheFirstLineEnd) {
  struct Case {
    std::string in, out;
  } cases[] = {{"A:\\DATA\\\r\n", "A:\\DATA\\"}, {"plain", "plain"}, {"\n", ""}, {"a\rb\n", "a"}, {"", ""}};
  for (const Case& c : cases) {
    std::string buf = c.in;
    ncut(buf.data());
    // ncut shortens the text in place and buf keeps its old size, so the result is read up to the
    // NUL through c_str().
    EXPECT_EQ(std::string(buf.c_str()), c.out) << c.in;
  }
}

TEST(Today, MovesTheYearBehindTheDay) {
  // The expected dates hold for UTC only; tzset makes the C library take up the changed TZ.
  setenv("TZ", "UTC", 1);
  tzset();
  maketoday(1700000000);  // Tue Nov 14 22:13:20 2023
  EXPECT_STREQ(today, "Tue Nov 14 2023");
  maketoday(1704153600);  // Tue Jan  2 00:00:00 2024: the day keeps its leading zero
  EXPECT_STREQ(today, "Tue Jan 02 2024");
  // Exactly enough: the date has 15 characters, and the NUL makes 16.
  char td[16];
  todayis(td);
  EXPECT_STREQ(td, "Tue Jan 02 2024");
}

TEST(Locate, WritesCursorPositionAndVisibility) {
  pc::test::TestHost host;
  locate(10, 3, 0);
  EXPECT_EQ(pc::console().x(), 10);
  EXPECT_EQ(pc::console().y(), 3);
  EXPECT_FALSE(pc::console().cursor_visible());
  locate(0, 0, 1);
  EXPECT_TRUE(pc::console().cursor_visible());
}

}  // namespace
