// The order sheet on the screen: lines, quantities and prices, the unit prices typed,
// saved with Space and Return, the pages, and the sheets that cannot be shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/support/diskfull.h"
#include "tests/utility/sheet_kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

// Adds the expected text of a row to the kitchen's sheet helpers, so that each test states only
// the date and meal, the name and the columns after it.
class Sheet : public SheetKitchen {
 protected:
  // A row as shown: MMDD and meal, the name filled to 29 bytes, then the rest.
  static std::string shown(std::u8string_view md_meal, std::u8string_view name, size_t name_bytes,
                           const std::string& rest) {
    // The caller gives the width of the name, since text.size() would count UTF-8 bytes: たまねぎ
    // fills 8 columns but is 12 bytes long here.
    std::string text = u8(md_meal);
    text += ' ';
    text += u8(name);
    text += std::string(29 - name_bytes, ' ');
    text += rest;
    return text;
  }
  static std::string total_cells() { return pc::test::screen_cells(64, 0, 12); }
};

TEST_F(Sheet, ShowsEachLineWithItsQuantityPriceAndTheTotal) {
  // The total is 1680 + 1600 + 1875 + 0 = 5155. The last order has a meal letter that is not
  // known, shown as **, and a count of 0 with 50.0f after it; its 2.5kg is 50 x 50 g.
  sheet(0, {order('H', 215, kTamanegi, 50, 100), order('H', 215, kKome, 80, 50), order('B', 216, kTamago, 50, 75),
            order('x', 216, kKyabetsu, 50, 0, 50.0f)});
  TestHost host(Keys().text("\033"));
  EXPECT_TRUE(show(0, host));
  // One page is recorded for each screen on which the sheet waits for a key, so a lone ESC leaves
  // exactly one.
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string>& page = pages[0];
  // 5.6 kg at 300 yen: the product in single precision is 1680, not 1679.
  EXPECT_EQ(page[0], shown(u8"0215 昼", u8"たまねぎ", 8, "     5.6  300   1680"));
  EXPECT_EQ(page[1], shown(u8"0215 昼", u8"精白米", 6, u8(u8"   4.0kg  400   1600")));
  EXPECT_EQ(page[2], shown(u8"0216 夕", u8"卵", 2, u8(u8"    75個   25   1875")));
  EXPECT_EQ(page[3], shown(u8"0216 **", u8"キャベツ", 8, u8(u8"   2.5kg    0      0")));
  EXPECT_NE(screens[0].find(u8(u8"注文書[八百屋")), std::string::npos);
  EXPECT_NE(screens[0].find(u8(u8"ﾘﾀｰﾝ(ESC):保存(しない) ｽﾍﾟｰｽ:計,1行保存 F3:印刷")), std::string::npos);
  EXPECT_NE(screens[0].find(u8(u8"計    5155円")), std::string::npos);
  EXPECT_NE(screens[0].find(u8(u8"月日 食 食品名_______________________ 注文量  単価 価格")), std::string::npos);
  EXPECT_EQ(cursor_lines[0], 2);
}

TEST_F(Sheet, TheTotalIsTheSumOfTheFloorsOfTheLinePrices) {
  // 5.6 x 300 = 1680, twice 0.3 x 333 = 99.9, 4.0 x 400 = 1600: 3478, not 3479.
  chumon({chu(400, 1, "5.1", "kg", 1), chu(300, 0, "", "", 1), chu(333, 1, "5.1", "kg", 1)});
  // Two lines with a fraction are needed to tell the sums apart: the floors give 1680 + 99 + 99 +
  // 1600 = 3478, while the unrounded prices add up to 3479.8.
  sheet(0, {order('H', 215, kTamanegi, 50, 100), order('H', 215, kKyabetsu, 3, 100), order('H', 215, kKyabetsu, 3, 100),
            order('H', 215, kKome, 80, 50)});
  TestHost host(Keys().text("\033"));
  EXPECT_TRUE(show(0, host));
  EXPECT_EQ(pages[0][1], shown(u8"0215 昼", u8"キャベツ", 8, u8(u8"   0.3kg  333     99")));
  EXPECT_NE(screens[0].find(u8(u8"計    3478円")), std::string::npos);
}

TEST_F(Sheet, TypedDigitsMakeTheUnitPrice) {
  // A digit is appended while the price stays at 9998 or below, otherwise it starts a new price.
  // So 999899 goes 9998, then 9, then 99. A minus empties the digits and leaves 0, and so do a
  // cursor key and the Space that saves, though these keep the price shown until the next digit.
  const struct {
    Keys keys;
    const char* shown;
    int saved;
  } cases[] = {
      {Keys().text("1200"), "1200", 1200},
      {Keys().text("9999"), "   9", 9},  // the fourth nine makes more than 9998
      {Keys().text("999899"), "  99", 99},
      {Keys().text("12-"), "   0", 0},
      {Keys().text("12-5"), "   5", 5},
      {Keys().text("05"), "   5", 5},
      {Keys().text("12").key(Key::Down).key(Key::Up).text("3"), "   3", 3},  // other keys empty the digits
      {Keys().text("12 3"), "   3", 3},
  };
  for (const auto& c : cases) {
    sheet(0, {order('H', 215, kTamanegi, 50, 100), order('H', 215, kKome, 80, 50)});
    five_foods();
    TestHost host(c.keys);
    // Return comes after the keys of the case, so what is saved is the price as the last key left
    // it.
    host.feed(Keys().text("\r"));
    EXPECT_TRUE(show(0, host)) << c.shown;
    EXPECT_EQ(prices.back()[0], c.shown) << c.shown;
    EXPECT_EQ(tanka_of(kTamanegi), c.saved) << c.shown;
    // The second line got no digits, so its food must keep the stored price.
    EXPECT_EQ(tanka_of(kKome), 400) << c.shown;
  }
}

TEST_F(Sheet, ReturnKeepsTheLaterOfTwoTypedPricesOfAFood) {
  const struct {
    const char* name;
    Keys keys;
  } cases[] = {
      {"first, then second", Keys().text("350").key(Key::Down, 2).text("380\r")},
      {"second, then first", Keys().key(Key::Down, 2).text("380").key(Key::Up, 2).text("350\r")},
  };
  for (const auto& c : cases) {
    five_foods();
    sheet(0, {order('A', 215, kKome, 80, 50), order('A', 215, kTamanegi, 50, 100), order('H', 215, kKome, 80, 50)});
    TestHost host(c.keys);
    EXPECT_TRUE(show(0, host)) << c.name;
    EXPECT_EQ(tanka_of(kKome), 380) << c.name;
    EXPECT_EQ(tanka_of(kTamanegi), 300) << c.name;
  }
}

TEST_F(Sheet, ALineNotTypedDoesNotUndoATypedPrice) {
  // Rice on 20 days; the price is typed on one of them.
  std::vector<Chumon> lines;
  for (int d = 1; d <= 20; ++d) lines.push_back(order('H', 300 + d, kKome, 80, 50));
  sheet(0, lines);
  // The first, a middle and the last of the twenty lines: the untyped lines before and after the
  // typed one still hold 400 and must not write it back.
  for (const int on : {0, 5, 19}) {
    five_foods();
    const std::string before = get("CHUMON.DAT");
    TestHost host(Keys().key(Key::Down, on).text("450\r"));
    EXPECT_TRUE(show(0, host)) << on;
    std::string want = before;
    Chu kome = chu(450, 1, "5.1", "kg", 1);
    // Rice is food 1, so its record is at offset 0. Comparing the whole file also shows that no
    // other record changed and that the length stayed the same.
    want.replace(0, kChuSize, chu_bytes(kome));
    EXPECT_EQ(get("CHUMON.DAT"), want) << on;
  }
}

TEST_F(Sheet, SpaceSavesOneLineAndEscLeavesTheRestUnsaved) {
  sheet(0, {order('H', 215, kKome, 80, 50), order('H', 215, kTamanegi, 50, 100)});
  // Screen 0 is drawn before any key, so screens[3] follows the third digit and screens[4] the
  // Space. Rice is 4.0 kg: 1600 + 1680 = 3280 at the stored price, 1680 + 1680 = 3360 at 420.
  TestHost host(Keys().text("420 ").key(Key::Down).text("310\033"));
  EXPECT_TRUE(show(0, host));
  EXPECT_EQ(tanka_of(kKome), 420);
  EXPECT_EQ(tanka_of(kTamanegi), 300);
  // Before the Space the total is the stored prices', after it the saved one's.
  EXPECT_NE(screens[3].find(u8(u8"計    3280円")), std::string::npos);
  EXPECT_NE(screens[4].find(u8(u8"計    3360円")), std::string::npos);
  // The line typed but not saved shows its price.
  EXPECT_EQ(prices.back()[1], " 310");
}

TEST_F(Sheet, TwentyThreeLinesMakeTwoPages) {
  std::vector<Chumon> lines;
  // The dates run from 0301 to 0323, so the first four characters of a row tell which line it
  // holds. A page takes 22 lines, which leaves one for the second.
  for (int j = 0; j < 23; ++j) lines.push_back(order('H', 301 + j, kKome, 80, 50));
  sheet(0, lines);
  TestHost host(Keys().key(Key::Down, 22).key(Key::Up).text("\033"));
  EXPECT_TRUE(show(0, host));
  // The first screen and one more after each of the 23 cursor keys; ESC draws none. Index n is
  // therefore the screen after n keys.
  ASSERT_EQ(pages.size(), 24u);
  // On line 21, the last of the first page.
  EXPECT_EQ(pages[21][0].substr(0, 4), "0301");
  EXPECT_EQ(pages[21][21].substr(0, 4), "0322");
  EXPECT_EQ(cursor_lines[21], 23);
  // Line 22 alone on the second page.
  EXPECT_EQ(pages[22][0].substr(0, 4), "0323");
  // The rest of the second page must be blank, or rows of the first page would still be standing
  // there.
  EXPECT_EQ(pages[22][1], std::string(57, ' '));
  EXPECT_EQ(pages[22][21], std::string(57, ' '));
  EXPECT_EQ(cursor_lines[22], 2);
  // Back on line 21: the first page again.
  EXPECT_EQ(pages[23][0].substr(0, 4), "0301");
  EXPECT_EQ(pages[23][21].substr(0, 4), "0322");
  EXPECT_EQ(cursor_lines[23], 23);
  // Down stops at the last line, up at the first.
  TestHost ends(Keys().key(Key::Down, 30).key(Key::Up, 30).text("\033"));
  EXPECT_TRUE(show(0, ends));
  // The screens count from this run's start, so index 30 follows the thirty Downs. 22 of them
  // reach the last line, which is the top row of page two, and the other eight change nothing.
  EXPECT_EQ(cursor_lines[30], 2);
  EXPECT_EQ(pages[30][0].substr(0, 4), "0323");
  EXPECT_EQ(cursor_lines[60], 2);
  EXPECT_EQ(pages[60][0].substr(0, 4), "0301");
}

TEST_F(Sheet, MoreThan400LinesAreNotShown) {
  // One line above the limit. The host has no keys, because the sheet must return after its
  // message without waiting for one.
  sheet(3, std::vector<Chumon>(401, order('H', 215, kKome, 80, 50)));
  TestHost host;
  EXPECT_TRUE(show(3, host));
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  EXPECT_TRUE(paused_on(host, u8"注文書ﾃﾞｰﾀが400をこえています(401)"));
  EXPECT_EQ(host.key_waits, 0);

  // Exactly 400 lines are still shown, which pins the limit to the line.
  sheet(3, std::vector<Chumon>(400, order('H', 215, kKome, 80, 50)));
  TestHost shown_host(Keys().text("\033"));
  EXPECT_TRUE(show(3, shown_host));
  EXPECT_TRUE(shown_host.pauses.empty());
  EXPECT_EQ(shown_host.key_waits, 1);
}

// A file one byte short of its last line, as outside damage leaves it: the whole lines
// show as they are, and what is left over is said, never read as a line.
TEST_F(Sheet, ATailShorterThanALineIsSaidAndNotRead) {
  const std::vector<Chumon> lines = {order('H', 215, kTamanegi, 50, 100), order('H', 215, kKome, 80, 50),
                                     order('B', 216, kTamago, 50, 75)};
  // Two whole lines and all but one byte of the third remain. The 15 bytes named in the message
  // are that rest, as a line takes 16.
  put("0.CHU", order_bytes(lines).substr(0, 3 * kChumonSize - 1));
  TestHost host(Keys().text("\033"));
  EXPECT_TRUE(show(0, host));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], shown(u8"0215 昼", u8"たまねぎ", 8, "     5.6  300   1680"));
  EXPECT_EQ(pages[0][1], shown(u8"0215 昼", u8"精白米", 6, u8(u8"   4.0kg  400   1600")));
  // The row of the cut line stays empty; its 15 bytes must not appear as an order with a guessed
  // last byte.
  EXPECT_EQ(pages[0][2].find_first_not_of(' '), std::string::npos);
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\0.CHUの最後の15ﾊﾞｲﾄは1行に足りないので読みません")), std::string::npos);
}

TEST_F(Sheet, AShopWithoutSheetSaysSoTwice) {
  TestHost host;
  EXPECT_TRUE(show(1, host));
  // Two pauses of 1, one for each message, and no wait for a key: the sheet itself is not opened.
  EXPECT_EQ(host.pauses, (std::vector<int>{1, 1}));
  ASSERT_EQ(host.pause_screens.size(), 2u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\1.CHUはありません")), std::string::npos);
  EXPECT_NE(host.pause_screens[1].find(u8(u8"そのﾌｧｲﾙは未作成")), std::string::npos);
  EXPECT_EQ(host.key_waits, 0);
  // Numbers just outside the shops return at once, without even the message about a missing file.
  for (const int now : {-1, 50}) {
    TestHost outside;
    EXPECT_TRUE(show(now, outside)) << now;
    EXPECT_TRUE(outside.pauses.empty()) << now;
  }
}

TEST_F(Sheet, AFoodOutsideTheTableHasNoNameAndNoWaste) {
  // FTABLE25.DAT holds more records than FNAME40.DAT names.
  std::string table = get("FTABLE25.DAT");
  // Foods 6 to 9 get a record with waste but no name. Food 9 then shows whether its waste is
  // applied: the 5.0 expected below is the plain 50 x 100 g.
  Element far;
  far.haiki = 50;
  for (int i = 6; i <= 9; ++i) table += record_bytes(far);
  put("FTABLE25.DAT", table);
  sheet(0, {order('H', 215, kTamanegi, 50, 100), order('H', 215, 9, 50, 100), order('H', 215, 0, 50, 100),
            order('H', 215, -3, 50, 100), order('H', 215, kKome, 80, 50)});
  TestHost host(Keys().text("\033"));
  EXPECT_TRUE(show(0, host));
  const std::vector<std::string>& page = pages[0];
  EXPECT_EQ(page[0], shown(u8"0215 昼", u8"たまねぎ", 8, "     5.6  300   1680"));
  EXPECT_EQ(page[1], shown(u8"0215 昼", u8"", 0, "     5.0    0      0"));
  // Food numbers 0 and -3 leave a blank row but keep their place, so the rice after them is still
  // on the fifth row.
  EXPECT_EQ(page[2], std::string(57, ' '));
  EXPECT_EQ(page[3], std::string(57, ' '));
  EXPECT_EQ(page[4], shown(u8"0215 昼", u8"精白米", 6, u8(u8"   4.0kg  400   1600")));
}

TEST_F(Sheet, ANameIsCutToTwentyBytesOnACharacter) {
  // The first name has 1 + 10 x 2 = 21 bytes in Shift_JIS. A cut at 20 would split the last
  // character, so that goes whole and 19 bytes stay. The second has 22 bytes and is cut evenly at
  // 20.
  foods({{"1ａｂｃｄｅｆｇｈｉｊ", {}}, {"ＡＢＣＤＥＦＧＨＩＪＫ", {}}});
  sheet(0, {order('H', 215, 1, 80, 50), order('H', 215, 2, 80, 50)});
  TestHost host(Keys().key(Key::F3).text("\033"));
  EXPECT_TRUE(show(0, host));
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-注文書-0.prn")}));
  EXPECT_EQ(pages[0][0], shown(u8"0215 昼", u8"1ａｂｃｄｅｆｇｈｉ", 19, u8(u8"   4.0kg  400   1600")));
  EXPECT_EQ(pages[0][1], shown(u8"0215 昼", u8"ＡＢＣＤＥＦＧＨＩＪ", 20, "     4.0  300   1200"));
  // The printout is in Shift_JIS, so the expected text is converted first. Its name column is 30
  // bytes wide, one more than on the screen: 19 + 11 and 20 + 10.
  const std::string tmp = get_host("print.tmp");
  EXPECT_NE(tmp.find(" 2 15 " + pc::utf8_to_sjis(u8(u8"昼 1ａｂｃｄｅｆｇｈｉ")) + std::string(11, ' ') + "  4.0kg"),
            std::string::npos);
  EXPECT_NE(tmp.find(pc::utf8_to_sjis(u8(u8"ＡＢＣＤＥＦＧＨＩＪ")) + std::string(10, ' ') + "    4.0 "), std::string::npos);
}

TEST_F(Sheet, AnEmptySheetTakesNoPriceAndSavesNothing) {
  sheet(0, {});
  const std::string before = get("CHUMON.DAT");
  for (const char* leave : {"\r", "\033"}) {
    // Digits, minus, Space and cursor keys have no line to act on here. They must neither end the
    // sheet nor move the cursor off an empty list.
    TestHost host(Keys().text("5- 7").key(Key::Down).key(Key::Up).text(leave));
    EXPECT_TRUE(show(0, host)) << leave;
    // No key left over means that the sheet stayed open until the last one, Return or ESC.
    EXPECT_EQ(host.keys_left(), 0u) << leave;
    EXPECT_EQ(get("CHUMON.DAT"), before) << leave;
    EXPECT_NE(screens.back().find(u8(u8"月日 食 食品名")), std::string::npos) << leave;
    EXPECT_NE(screens.back().find(u8(u8"計       0円")), std::string::npos) << leave;
    EXPECT_EQ(pages.back()[0], std::string(57, ' ')) << leave;
  }
}

TEST_F(Sheet, APriceThatCannotBeSavedKeepsTheSheet) {
  const struct {
    const char* name;
    bool chumon_dat;
  } cases[] = {{"disk full", true}, {"no CHUMON.DAT", false}};
  for (const auto& c : cases) {
    // Pork is food 4: its record would make the one-record file longer.
    chumon({chu(400, 1, "5.1", "kg", 1)});
    if (!c.chumon_dat) std::filesystem::remove(pc::host_path("data\\CHUMON.DAT"));
    sheet(0, {order('H', 215, kButa, 60, 50)});
    // Return would normally leave the sheet. After a failed save it must stay, so the Space and
    // the ESC behind it are still read.
    TestHost host(Keys().text("500\r \033"));
    {
      // The optional brings the full disk into play for the first case alone, and the block ends
      // it before the files are examined.
      std::optional<DiskFull> full;
      if (c.chumon_dat) full.emplace(100);
      EXPECT_TRUE(show(0, host)) << c.name;
    }
    EXPECT_EQ(host.keys_left(), 0u) << c.name;  // Return and Space stayed on the sheet
    if (c.chumon_dat) {
      EXPECT_EQ(get("CHUMON.DAT"), chu_bytes(chu(400, 1, "5.1", "kg", 1))) << c.name;
      EXPECT_TRUE(paused_on(host, u8"data\\CHUMON.DATに書き込めません")) << c.name;
    } else {
      EXPECT_FALSE(exists("CHUMON.DAT")) << c.name;
    }
    // The typed price still stands on the screen after two failed saves, so it is not lost to the
    // user.
    EXPECT_EQ(prices.back()[0], " 500") << c.name;
  }
}

}  // namespace
