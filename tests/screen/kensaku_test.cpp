#include "zorv/kensaku.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/menu.h"
#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/shokuhin.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

constexpr int kX = 35;
constexpr int kY = 1;

class SearchPanel : public Kitchen {
 protected:
  // Runs the panel until the keys are used up (or it ends).
  static bool run_panel(const TestHost&) {
    return pc::test::run([] { sh.shokuhin_kensaku(kX, kY); }).dry;
  }
  static std::string row(int r) {
    const std::string line = screen_line(kY + 2 + r);
    return line.size() > kX ? line.substr(kX) : "";
  }
  // The highlighted row of the page, from the bar on the graphics plane.
  static int bar_row() {
    for (int r = 1; r <= kPageRows; ++r) {
      if (pc::screen().plane_colour_at(kX, kY + 2 + r) >= 0) return r;
    }
    return 0;
  }
};

TEST_F(SearchPanel, ANumberPicksTheFoodWithItsWholeName) {
  numbered_foods(20);
  for (const char* typed : {"12\r", "12abc\r", "012\r"}) {
    TestHost host(Keys().text(typed));
    sh = Sho();
    EXPECT_FALSE(run_panel(host)) << typed;
    EXPECT_EQ(sh.shokuhinbango, 12) << typed;
    EXPECT_EQ(std::string(sh.shokuhinname.c_str()), "食品12" + std::string(34, ' ') + "\r\n");
  }
}

TEST_F(SearchPanel, ANumberBeyondTheFoodsIsIgnored) {
  numbered_foods(3);
  TestHost host(Keys().text("4\r\033"));
  EXPECT_FALSE(run_panel(host));
  EXPECT_EQ(sh.shokuhinbango, 0);
  EXPECT_EQ(screen_line(kY).substr(kX), u8(u8"食品番号or検索文字[現在3件]"));
}

TEST_F(SearchPanel, ZeroSearchesForTheCharacterZero) {
  numbered_foods(25);
  TestHost host(Keys().text("0\r"));
  EXPECT_TRUE(run_panel(host));
  EXPECT_EQ(row(0), u8(u8"検索した結果2件です"));
  EXPECT_EQ(row(1), u8(u8"  10 食品10"));
  EXPECT_EQ(row(2), u8(u8"  20 食品20"));
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(bar_row(), 1);
}

TEST_F(SearchPanel, TheMatchIsOnBytesAcrossCharacters) {
  foods({{"米飯", {}}, {"飯米", {}}});  // 米 = 95 C4, 飯 = 94 D1
  TestHost host(Keys().text("\xC4\x94\r"));
  EXPECT_TRUE(run_panel(host));
  EXPECT_EQ(row(0), u8(u8"検索した結果1件です"));
  EXPECT_EQ(row(1), u8(u8"   1 米飯"));
}

TEST_F(SearchPanel, PickingFromTheListCutsTheNameAtItsFirstBlank) {
  foods({{"牛乳 普通牛乳", {}}, {"豆乳", {}}});
  TestHost host(Keys().utf8(u8"乳\r").key(Key::Down).text("\r"));
  EXPECT_FALSE(run_panel(host));
  EXPECT_EQ(sh.shokuhinbango, 2);
  EXPECT_STREQ(sh.shokuhinname.c_str(), "豆乳");
  TestHost again(Keys().utf8(u8"乳\r\r"));
  EXPECT_FALSE(run_panel(again));
  EXPECT_EQ(sh.shokuhinbango, 1);
  EXPECT_STREQ(sh.shokuhinname.c_str(), "牛乳");
}

TEST_F(SearchPanel, PagingWithEighteenAndNineteenMatches) {
  struct Case {
    int foods;
    int downs;
    int page_first;  // sento afterwards
    int bar;
    std::string first_row;
  } cases[] = {
      {18, 17, 1, 18, u8(u8"   1 食品1")},
      {18, 18, 1, 1, u8(u8"   1 食品1")},   // wraps to row 1 of the same page
      {19, 18, 19, 1, u8(u8"  19 食品19")},  // page 2 with one row
      {19, 19, 19, 1, u8(u8"  19 食品19")},  // the last match stays
  };
  for (const Case& c : cases) {
    numbered_foods(c.foods);
    TestHost host(Keys().utf8(u8"食品\r").key(Key::Down, c.downs));
    EXPECT_TRUE(run_panel(host));
    EXPECT_EQ(sento, c.page_first) << c.foods << " foods, " << c.downs << " downs";
    EXPECT_EQ(xi, c.bar);
    EXPECT_EQ(bar_row(), c.bar);
    EXPECT_EQ(row(1), c.first_row);
    if (c.page_first == 19) {
      EXPECT_EQ(row(2), "");
    }
  }
}

TEST_F(SearchPanel, CursorUpOnTheFirstRowGoesToTheLastRowOfThePage) {
  struct Case {
    int foods, ups, page_first, bar;
  } cases[] = {{5, 1, 1, 5}, {30, 1, 1, 18}, {30, 2, 1, 17}};
  for (const Case& c : cases) {
    numbered_foods(c.foods);
    TestHost host(Keys().utf8(u8"食品\r").key(Key::Up, c.ups));
    EXPECT_TRUE(run_panel(host));
    EXPECT_EQ(sento, c.page_first);
    EXPECT_EQ(xi, c.bar) << c.foods;
  }
}

TEST_F(SearchPanel, AThousandMatchesAtMost) {
  numbered_foods(1005);
  TestHost host(Keys().utf8(u8"食品\r"));
  EXPECT_TRUE(run_panel(host));
  EXPECT_EQ(row(0), u8(u8"1000以上あり.再検索を!"));
  EXPECT_EQ(std::string(klist[1000].c_str()), "1000 食品1000" + std::string(32, ' '));
  EXPECT_EQ(screen_line(kY).substr(kX), u8(u8"食品番号or検索文字[現在1005件]"));
}

TEST_F(SearchPanel, TypingEchoesAfterThePromptAndEscLeaves) {
  numbered_foods(3);
  TestHost host(Keys().utf8(u8"食a").text("\033"));
  EXPECT_FALSE(run_panel(host));
  EXPECT_EQ(sh.shokuhinbango, 0);
  EXPECT_EQ(screen_line(kY + 1).substr(kX), u8(u8">食a"));
}

// Page 2 is shown; a typed character resets the page to 1, so the bar that the next
// cursor key moves stands on what Return takes.
TEST_F(SearchPanel, TheHighlightedFoodIsTheOneReturnTakes) {
  numbered_foods(60);
  const Keys keys = Keys().utf8(u8"食品\r").key(Key::Down, 18).text("x").key(Key::Down);
  TestHost host(keys);
  EXPECT_TRUE(run_panel(host));
  EXPECT_EQ(sento, 1);
  EXPECT_EQ(bar_row(), 2);
  EXPECT_EQ(row(2), u8(u8"   2 食品2"));
  TestHost again(keys);
  again.feed(Keys().text("\r"));
  EXPECT_FALSE(run_panel(again));
  EXPECT_EQ(sh.shokuhinbango, 2);
}

TEST_F(SearchPanel, ControlKeysNeitherTypeNorMoveTheList) {
  numbered_foods(30);
  const Keys controls = Keys().key(Key::Backspace).key(Key::Left).key(Key::Right).key(Key::Del).key(Key::Tab).text("\x01");
  TestHost host(Keys().utf8(u8"食品\r").key(Key::Down, 20).events());
  host.feed(controls);
  host.feed(Keys().text("\r"));
  EXPECT_FALSE(run_panel(host));
  EXPECT_EQ(sento, 19);
  EXPECT_EQ(xi, 3);
  EXPECT_EQ(sh.shokuhinbango, 21);
  // Before any list, cursor keys and BS add nothing to the text either.
  TestHost typed(Keys().utf8(u8"食").key(Key::Backspace).key(Key::Up).key(Key::Down).utf8(u8"品\r"));
  EXPECT_TRUE(run_panel(typed));
  EXPECT_EQ(row(0), u8(u8"検索した結果30件です"));
}

// The list, the count and the numbers agree with the numbers a new food gets.
TEST_F(SearchPanel, TheListCountsFoodsAsTheTableDoes) {
  numbered_foods(3);
  const std::string three = get("FNAME40.DAT");
  const struct {
    const char* name;
    std::string tail;
    int foods;
    const char8_t* last_match;
  } cases[] = {
      {"a last name without its line end", name40("食品末").c_str(), 4, u8"   4 食品末"},
      {"a fragment", "食品末", 3, u8"   3 食品3"},
  };
  for (const auto& c : cases) {
    put("FNAME40.DAT", three + c.tail);
    TestHost host(Keys().utf8(u8"食品\r"));
    EXPECT_TRUE(run_panel(host));
    EXPECT_EQ(screen_line(kY).substr(kX), u8(u8"食品番号or検索文字[現在") + std::to_string(c.foods) + u8(u8"件]"));
    EXPECT_EQ(row(c.foods), u8(c.last_match)) << c.name;
    EXPECT_EQ(row(c.foods + 1), "") << c.name;
  }
}

TEST_F(SearchPanel, NoFoodBeyondTheLastSixteenBitNumber) {
  numbered_foods(kShokuhinMax + 2);
  TestHost host(Keys().text("32768\r").utf8(u8"品3276\r"));
  EXPECT_TRUE(run_panel(host));
  EXPECT_EQ(screen_line(kY).substr(kX), u8(u8"食品番号or検索文字[現在32767件]"));
  EXPECT_EQ(row(0), u8(u8"検索した結果9件です"));  // 3276 and 32760-32767
  EXPECT_EQ(row(9), u8(u8"32767 食品32767"));
}

TEST(NameScan, FindsWhatEachLineHoldsAsAName) {
  const std::string lines = std::string(42, 'a') + "key\r\n"  // 1: past the 42 bytes of a name
                            + "b\rkey\r\n"                   // 2: after a CR
                            + "key\r\n"                       // 3
                            + std::string(100000, 'c') + "\r\n"  // 4: a long line stays one line
                            + "xkey\r\n"                      // 5
                            + "key\x1A" "key\r\n";             // 6, and nothing after Ctrl-Z
  std::vector<std::string> found;
  pc::File f;
  ASSERT_TRUE(f.open_memory(lines, "rb"));
  scan_names(f, "key", 100, [&](int number, std::string_view name) {
    found.push_back(std::to_string(number) + ":" + std::string(name));
    return true;
  });
  EXPECT_EQ(found, (std::vector<std::string>{"3:key", "5:xkey", "6:key"}));
  found.clear();
  ASSERT_TRUE(f.open_memory(lines, "rb"));
  scan_names(f, "key", 5, [&](int number, std::string_view) {
    found.push_back(std::to_string(number));
    return found.size() < 1;
  });
  EXPECT_EQ(found, (std::vector<std::string>{"3"}));  // stopped by the caller
}

// The page left on a screen of double-width characters, each line one cell further
// along, with every cell and the cursor as the console has them. The console holds a
// lone lead byte and a hidden cursor before, and writes one more character after, so
// that what it keeps (a wrap to come, the lead byte) shows in the cells.
struct PageDrawn {
  std::vector<pc::Cell> cells;
  int cursor_x, cursor_y;
  bool cursor_visible;
  bool operator==(const PageDrawn&) const = default;
};

template <class F>
PageDrawn drawn_over_kanji(F&& draw) {
  TestHost host{Keys()};
  for (int y = 0; y < pc::kLines - 1; ++y) {
    locate(0, y, 0);
    pc::con_puts(std::string(static_cast<size_t>(y % 2), ' '));
    for (int c = 0; c < 39; ++c) pc::con_puts("\x8A\xBF");  // 漢
  }
  pc::console().set_cursor_visible(false);
  pc::con_puts("\x88");
  draw();
  pc::con_puts("Z");
  PageDrawn d{{}, pc::console().x(), pc::console().y(), pc::console().cursor_visible()};
  for (int y = 0; y < pc::kLines; ++y) {
    for (int x = 0; x < pc::kColumns; ++x) d.cells.push_back(pc::screen().at(x, y));
  }
  return d;
}

// Each row as the list's rows were drawn first: blanked, then its text written over it.
void blank_then_write(int x, int y) {
  for (int r = 0; r <= kPageRows; ++r) {
    locate(x, y + r, 0);
    pc::con_puts(std::string(40, ' '));
    locate(x, y + r, 0);
    pc::con_puts(klist[r == 0 ? 0 : sento + r - 1].c_str());
  }
}

TEST(SearchList, APageLeavesWhatBlankingEachRowAndWritingItLeaves) {
  const std::string texts[] = {
      "",
      "   1 abc",
      "\x8A\xBF\x8A\xBF",                                  // ends inside the old pair below
      " 123 " + std::string(35, 'x'),                          // exactly the row
      "  12 " + std::string(34, 'x') + "\x8A\xBF",             // the row and one cell beyond
      "   9 " + std::string(42, 'y'),                          // past the right edge at 35
      "   5 a\tb",                                            // a tab the console expands
      "   6 \x88",                                            // a lone lead byte at the end
      "   7 \x88 z",                                          // a broken pair
      "   8 \xB1\xB2\x80\x7F",                               // single cells above 0x7F
      "   4 \033[7mrev",                                      // an escape inside
      "  13 abcdefghijk\x1F" "b",                             // a control byte past two words
      "  14 abcdefghij\x8A\xBFk",                             // a pair after a word of ASCII
      "  15 abcdefghijk\xB1\xB2",                             // single cells after two words
  };
  const auto fill = [&](size_t shift) {
    for (int e = 0; e <= kPageRows; ++e) klist[e] = texts[(e + shift) % std::size(texts)].c_str();
  };
  struct Case {
    int x, y;
  } cases[] = {{35, 1}, {0, 0}, {1, 3}, {40, 2}, {41, 1}, {79, 1}, {35, 10}};
  sento = 1;
  for (const Case& c : cases) {
    for (size_t shift = 0; shift < std::size(texts); ++shift) {
      fill(shift);
      EXPECT_EQ(drawn_over_kanji([&] { klkensaku(c.x, c.y, 1); }), drawn_over_kanji([&] { blank_then_write(c.x, c.y); }))
          << "x " << c.x << ", y " << c.y << ", shift " << shift;
    }
  }
  for (auto& entry : klist) entry.clear();
}

TEST_F(SearchPanel, WithoutTheNameFileASearchEndsTheProgram) {
  TestHost host(Keys().text("x\r"));
  const auto r = pc::test::run([] { sh.shokuhin_kensaku(kX, kY); });
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(pc::test::screen_has(u8"data\\FNAME40.DATがありません"));
}

}  // namespace
