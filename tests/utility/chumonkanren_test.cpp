/*
 * Drives the order master from the keyboard and checks both the screen and the bytes in
 * CHUMON.DAT. A command starts at the food choice, where a number or a search picks a food, and
 * goes on to the panel, which edits that food's record and writes it when left. The shop picker
 * opens from the panel's shop fields and is also run by itself. Many tests let the keys run out on
 * purpose, so that the screen stays as the last key left it and can be read.
 */
#include "zorvut/chumonkanren.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_has;
using pc::test::TestHost;
using pc::test::u8;

// Each test starts with seven shop names, 30 foods and order records for the first three foods.
// Shops 8 to 50 thus have no name, and foods 4 to 30 lie behind the end of CHUMON.DAT.
class OrderMaster : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    // Fixes local time, so that the date made from the host's clock does not depend on the time
    // zone of the machine; tzset() makes the new value take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    // The names are global and outlive a test, so they are emptied before the new file is written.
    for (auto& name : misename) name.clear();
    put("MISENAME.dat", crlf({"八百屋", "肉屋", "魚屋", "乾物屋", "米屋", "豆腐屋", "牛乳屋"}));
    numbered_foods(30);
    three_foods_in_kg();
  }

  // Foods 1-3: shops 3, 5, 9, 1000 g a unit, format 5.1, unit kg, delivery category 2
  // and reserved words that no screen sets.
  static Chu in_kg() {
    Chu kg;
    kg.misebango[0] = 3;
    kg.misebango[1] = 5;
    kg.misebango[2] = 9;
    kg.tanka = 120;
    kg.tanikansan = 1;
    set_chu_text(kg.keta, "5.1");
    set_chu_text(kg.tani, "kg");
    // These values are not zero, so a save that builds a fresh record instead of changing the one
    // it read would lose them and be noticed.
    kg.nohinkubun = 2;
    kg.yobi[0] = 7;
    kg.yobi[4] = -1;
    return kg;
  }
  static void three_foods_in_kg() { chumon({in_kg(), in_kg(), in_kg()}); }

  static std::vector<int> shops(const Chu& c) { return std::vector<int>(c.misebango, c.misebango + kMiseBango); }

  // The command on the keys; true when it returned before they ran out.
  static bool run(TestHost& host, void (*command)() = chumonkanren) {
    maketoday(host.clock);
    tinit();
    const pc::test::RunResult r = pc::test::run(command);
    // Ending the whole program fails the test here. Running dry does not: it means that the
    // command asked for another key, and the caller decides whether that was expected.
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
  // Row r of the order master screen's list, or of the panel: screen line r + 1.
  static std::string row(int r, int width = 48) { return screen_cells(30, r, width); }
  // A text and the blanks that fill width cells after it.
  static std::string cells(std::u8string_view text, size_t width) {
    // The width is counted in Shift_JIS bytes, which match the screen cells: a kanji takes two and
    // a half-width katakana one, while their UTF-8 lengths differ.
    const std::string shown = u8(text);
    return shown + std::string(width - pc::utf8_to_sjis(shown).size(), ' ');
  }
  static bool reverse(int x, int y) { return (pc::screen().at(x, y).attr & pc::attr::kReverse) != 0; }
};

// ---------------------------------------------------------------- formats

TEST(KetaForTani, AFormatAndItsUnitFillSevenColumns) {
  // The number before the point and the bytes of the unit must add up to 7. A format that does so
  // is kept as typed, even 5 or 05.1. Any other becomes 7 less the unit's bytes, followed by .1:
  // for kg that is 5.1, and for a unit cut to kgkg it is 3.1.
  const struct {
    const char* keta;
    const char* tani;
    const char* kept;
  } cases[] = {
      {"5.1", "kg", "5.1"},  {"4.1", "kg", "5.1"},  {"5.2", "kg", "5.2"},  {"5.1", "", "7.1"},
      {"", "kg", "5.1"},     {"5", "kg", "5"},      {"05.1", "kg", "05.1"}, {"6.1", "g", "6.1"},
      {"5.0", "g", "6.1"},   {"5x", "kg", "5.1"},   {"5.1.", "kg", "5.1"}, {"%5d", "kg", "5.1"},
      {"5.123", "kg", "5.12"},  // cut to 4 bytes before the check
      {"-5.1", "kg", "5.1"},    // no flags in an order format
      {"4.1", "kgkgk", "3.1"},  // the unit counts with its 4 bytes
      {"4.1", "g\x8c\xc2\x8c\xc2", "4.1"},  // g個個 is cut to g個, 3 bytes
      {"5.1", "\x8c\xc2", "5.1"},             // a two-byte unit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(keta_for_tani(c.keta, c.tani)), c.kept) << c.keta << " " << c.tani;
  }
}

TEST_F(OrderMaster, TheFormatAndTheUnitTypedInThePanelAreStoredAsTheyFit) {
  // The panel's fields count from 0: five shops, the price, grams per unit, then the format at 7
  // and the unit at 8. Downs from the first field therefore reach them. A unit that starts with 0
  // means no unit, which leaves all seven columns to the number.
  const struct {
    const char* name;
    Keys keys;
    const char* keta;
    const char* tani;
  } cases[] = {
      {"keta 5.1 with kg", Keys().key(Key::Down, 7).text("5.1\r"), "5.1", "kg"},
      {"keta 4.1 with kg", Keys().key(Key::Down, 7).text("4.1\r"), "5.1", "kg"},
      {"keta 5.2 with kg", Keys().key(Key::Down, 7).text("5.2\r"), "5.2", "kg"},
      {"unit 0", Keys().key(Key::Down, 8).text("0\r"), "7.1", ""},
      {"unit 0 and more", Keys().key(Key::Down, 8).text("0kg\r"), "7.1", ""},
      {"a one-byte unit", Keys().key(Key::Down, 8).text("g\r"), "6.1", "g"},
      {"a unit is text", Keys().key(Key::Down, 8).text("%d\r"), "5.1", "%d"},
      {"a unit of 5 bytes", Keys().key(Key::Down, 8).text("g\x8c\xc2\x8c\xc2\r"), "4.1", "g\x8c\xc2"},
      {"no format", Keys().key(Key::Down, 7).text("5x\r"), "5.1", "kg"},
      {"a format of 5 bytes", Keys().key(Key::Down, 7).text("5.1.2\r"), "5.1", "kg"},
      {"nothing typed", Keys().key(Key::Down, 7).text("\r"), "5.1", "kg"},
      {"the format, then the unit", Keys().key(Key::Down, 7).text("5.2").key(Key::Down).text("g\r"), "6.1", "g"},
  };
  for (const auto& c : cases) {
    // The record is written anew for each case, so a format saved by one does not become the
    // starting point of the next.
    three_foods_in_kg();
    // Picks food 2 by its number; the keys of the case then begin on the first field of the panel.
    TestHost host(Keys().text("2\r"));
    host.feed(c.keys);
    EXPECT_TRUE(run(host)) << c.name;
    const Chu r = chumon_record(2);
    EXPECT_EQ(chu_text(r.keta), c.keta) << c.name;
    EXPECT_EQ(chu_text(r.tani), c.tani) << c.name;
    // The cursor passed over the shop fields on its way down, and that must not change them.
    EXPECT_EQ(shops(r), (std::vector<int>{3, 5, 9, 0, 0})) << c.name;
  }
}

TEST_F(OrderMaster, ThePanelShowsTheFormatItKeeps) {
  // The Up leaves the format field, which is when the typed 4.1 is corrected to 5.1. The keys end
  // there, so the panel is still open.
  TestHost host(Keys().text("1\r").key(Key::Down, 7).text("4.1").key(Key::Up));
  EXPECT_FALSE(run(host));
  EXPECT_EQ(row(8, 14), u8(u8"桁*     :5.1  "));
  EXPECT_EQ(row(9, 14), u8(u8"単位*   :kg   "));
}

// ---------------------------------------------------------------- grams per unit

TEST_F(OrderMaster, GramsPerUnitAboveZeroOnlyMakeUnitsPerKilogram) {
  // The record holds units per kilogram, 1000 divided by the typed grams: 50 gives 20 and 0.5
  // gives 2000. Zero, a negative number or nothing typed leaves the stored 1, shown as 1000.0 g.
  const struct {
    const char* typed;
    float tanikansan;
    std::u8string shown;
  } cases[] = {
      {"50", 20, u8"g/単位  :  50.0"},  {"0.5", 2000, u8"g/単位  :   0.5"}, {"-50", 1, u8"g/単位  :1000.0"},
      {"0", 1, u8"g/単位  :1000.0"},    {"", 1, u8"g/単位  :1000.0"},
  };
  for (const auto& c : cases) {
    three_foods_in_kg();
    // Down moves off the field and the keys then run out, which leaves the accepted value on the
    // screen.
    TestHost shown(Keys().text("1\r").key(Key::Down, 6).text(c.typed).key(Key::Down));
    EXPECT_FALSE(run(shown)) << c.typed;
    EXPECT_EQ(row(7, 15), u8(c.shown)) << c.typed;

    // A second run with the same digits ends with Return, since the first one stopped before
    // anything was saved.
    TestHost saved(Keys().text("1\r").key(Key::Down, 6).text(c.typed).text("\r"));
    EXPECT_TRUE(run(saved)) << c.typed;
    EXPECT_FLOAT_EQ(chumon_record(1).tanikansan, c.tanikansan) << c.typed;
  }
}

// ---------------------------------------------------------------- the panel

TEST_F(OrderMaster, ThePanelShowsTheRecordAndNoShopOutsideOneToFifty) {
  // Shop numbers 77 and -2 are outside 1 to 50 and must show as 0, not registered. Shop 50 is
  // valid but has no name here, so its number stands alone. With 0 units per kilogram there are no
  // grams to work out, and the row says not registered too.
  Chu c = in_kg();
  c.misebango[1] = 0;
  c.misebango[2] = 77;
  c.misebango[3] = 50;
  c.misebango[4] = -2;
  c.tanikansan = 0;
  c.shohizeiflag = 1;
  chumon({in_kg(), c});
  TestHost host(Keys().text("2\r"));
  EXPECT_FALSE(run(host));
  EXPECT_TRUE(screen_has(u8"注文関連データ入力[   2]食品2"));
  EXPECT_TRUE(screen_has(u8"ﾘﾀｰﾝ:確定 ｽﾍﾟｰｽ:確認 TAB:店名選択"));
  const std::vector<std::u8string> rows = {
      u8"店番号０: 3 魚屋", u8"店番号１: 0 未登録", u8"店番号２: 0 未登録", u8"店番号３:50",
      u8"店番号４: 0 未登録", u8"単価    : 120",   u8"g/単位  :未登録",   u8"桁*     :5.1",
      u8"単位*   :kg",      u8"換算無=1:1",      u8"  *桁と単位文字数の合計は7",
  };
  // Row 0 holds the title, so field i is on row i + 1. Padding to the full 32 cells also catches
  // old text left behind a shorter value.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(row(static_cast<int>(i) + 1, 32), cells(rows[i], 32)) << i;
}

TEST_F(OrderMaster, TheRecordIsWrittenWholeWithWhatThePanelLeft) {
  // The cursor stops at both ends: nine Ups from the price reach the first shop, and fifteen Downs
  // reach the last field, which sets the flag. ESC in the panel saves just as Return does.
  const struct {
    const char* name;
    Keys keys;
    std::vector<int> shops;
    int tanka;
    int sflag;
  } cases[] = {
      {"Return", Keys().text("7\r"), {7, 5, 9, 0, 0}, 120, 0},
      {"ESC still saves", Keys().text("7\033"), {7, 5, 9, 0, 0}, 120, 0},
      {"a shop beyond 50 becomes none", Keys().text("99\r"), {0, 5, 9, 0, 0}, 120, 0},
      {"the fourth shop", Keys().key(Key::Down, 3).text("12\r"), {3, 5, 9, 12, 0}, 120, 0},
      {"the price", Keys().key(Key::Down, 5).text("980\r"), {3, 5, 9, 0, 0}, 980, 0},
      {"back up to the first shop", Keys().key(Key::Down, 5).key(Key::Up, 9).text("4\r"), {4, 5, 9, 0, 0}, 120, 0},
      {"no field past the last", Keys().key(Key::Down, 15).text("1\r"), {3, 5, 9, 0, 0}, 120, 1},
  };
  for (const auto& c : cases) {
    three_foods_in_kg();
    TestHost host(Keys().text("3\r"));
    host.feed(c.keys);
    EXPECT_TRUE(run(host)) << c.name;
    const Chu r = chumon_record(3);
    Chu want = in_kg();
    EXPECT_EQ(shops(r), c.shops) << c.name;
    EXPECT_EQ(r.tanka, c.tanka) << c.name;
    EXPECT_EQ(r.shohizeiflag, c.sflag) << c.name;
    // The panel has no field for the delivery category or the reserved words, so they must come
    // through the save as they were read.
    EXPECT_EQ(r.nohinkubun, want.nohinkubun) << c.name;
    EXPECT_EQ(std::vector<int16_t>(r.yobi, r.yobi + 5), std::vector<int16_t>(want.yobi, want.yobi + 5)) << c.name;
  }
}

TEST_F(OrderMaster, OnlyTheChosenFoodsRecordChanges) {
  const std::string before = get("CHUMON.DAT");
  // The 2 with Return picks the food; the 7 goes into its first shop field and the second Return
  // saves.
  TestHost host(Keys().text("2\r7\r"));
  EXPECT_TRUE(run(host));
  const std::string after = get("CHUMON.DAT");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, kChuSize), before.substr(0, kChuSize));
  EXPECT_EQ(after.substr(2 * kChuSize), before.substr(2 * kChuSize));
  // The first shop is a two-byte number at the start of the record, so the comparison begins two
  // bytes into record 2.
  EXPECT_EQ(after.substr(kChuSize + 2, kChuSize - 2), before.substr(kChuSize + 2, kChuSize - 2));  // all but shop 0
}

TEST_F(OrderMaster, AFoodBehindTheFileEndExtendsIt) {
  TestHost host(Keys().text("5\r7\r"));
  EXPECT_TRUE(run(host));
  // Three records were there and food 5 is saved, so the file grows to five.
  ASSERT_EQ(get("CHUMON.DAT").size(), 5 * kChuSize);
  // Record 4 lies in the gap between the old end and the new record and must be filled with zeros.
  EXPECT_EQ(get("CHUMON.DAT").substr(3 * kChuSize, kChuSize), std::string(kChuSize, '\0'));
  // A food without a record is edited from an empty one, so the shops that were not typed are 0.
  EXPECT_EQ(shops(chumon_record(5)), (std::vector<int>{7, 0, 0, 0, 0}));
}

TEST_F(OrderMaster, TabOnAShopFieldTakesTheShopPicked) {
  const struct {
    const char* name;
    // The picker opens on shop 1, not on the field's shop 5, so five Downs reach shop 6. The first
    // Return takes the shop and the second saves the panel; after ESC in the picker the Return
    // saves the old shop. TAB on the price opens nothing, so its Return saves at once.
    Keys keys;
    std::vector<int> shops;
  } cases[] = {
      {"picked", Keys().key(Key::Down).text("\t").key(Key::Down, 5).text("\r\r"), {3, 6, 9, 0, 0}},
      {"ESC in the picker", Keys().key(Key::Down).text("\t").key(Key::Down, 5).text("\033\r"), {3, 5, 9, 0, 0}},
      {"TAB on the price", Keys().key(Key::Down, 5).text("\t\r"), {3, 5, 9, 0, 0}},
  };
  for (const auto& c : cases) {
    three_foods_in_kg();
    TestHost host(Keys().text("1\r"));
    host.feed(c.keys);
    EXPECT_TRUE(run(host)) << c.name;
    EXPECT_EQ(shops(chumon_record(1)), c.shops) << c.name;
  }
  // Without the last Return the panel stays open, and the picked shop must already show its number
  // and name.
  TestHost shown(Keys().text("1\r").key(Key::Down).text("\t").key(Key::Down, 5).text("\r"));
  EXPECT_FALSE(run(shown));
  EXPECT_EQ(row(2, 32), cells(u8"店番号１: 6 豆腐屋", 32));
}

TEST_F(OrderMaster, AShopFieldLeftOtherwiseThanUpOrDownShowsTheName) {
  TestHost checked(Keys().text("1\r1 "));  // the space checks
  EXPECT_FALSE(run(checked));
  EXPECT_EQ(row(1, 32), cells(u8"店番号０: 1 八百屋", 32));
  TestHost moved(Keys().text("1\r1").key(Key::Down));
  EXPECT_FALSE(run(moved));
  EXPECT_EQ(row(1, 32), cells(u8"店番号０: 1 魚屋", 32));  // the typed digit over the old 3
}

TEST_F(OrderMaster, AFailedSaveIsSaidAndTheFileStaysAsItWas) {
  // With one record in the file, saving food 3 would have to make it longer, and the disk limit of
  // one record's size prevents that.
  chumon({in_kg()});
  const std::string before = get("CHUMON.DAT");
  {
    DiskFull full(static_cast<long>(kChuSize));
    TestHost host(Keys().text("3\r7\r"));
    // The command still returns after the message, unlike the order sheet, which stays open when a
    // save fails.
    EXPECT_TRUE(run(host));
    EXPECT_TRUE(paused_on(host, u8"CHUMON.DATに書き込めません"));
  }
  // Compared after the block, when the disk limit is gone. The file must not have been cut short
  // or partly extended.
  EXPECT_EQ(get("CHUMON.DAT"), before);
}

TEST_F(OrderMaster, NoSaveMakesAMissingChumonDat) {
  std::filesystem::remove(pc::host_path("data\\CHUMON.DAT"));
  TestHost host(Keys().text("3\r7\r"));
  EXPECT_TRUE(run(host));
  // A missing file is not made by a save, so no CHUMON.DAT with a single filled record can appear.
  EXPECT_FALSE(exists("CHUMON.DAT"));
}

// ---------------------------------------------------------------- the shop picker

TEST_F(OrderMaster, TheShopPickerWalksItsThreeColumns) {
  // The columns hold shops 1 to 23, 24 to 46 and 47 to 50, so Left and Right move by 23. From shop
  // 28 a step right would be 51, which does not exist, and the cursor stays. From 50 a step left
  // gives 27. ESC returns -1.
  const struct {
    const char* name;
    Keys keys;
    int shop;
  } cases[] = {
      {"Return", Keys().text("\r"), 1},
      {"ESC", Keys().key(Key::Down, 3).key(Key::Esc), -1},
      {"not above the first", Keys().key(Key::Up).text("\r"), 1},
      {"no column left of the first", Keys().key(Key::Left).text("\r"), 1},
      {"down", Keys().key(Key::Down, 4).text("\r"), 5},
      {"not past the last", Keys().key(Key::Down, 60).text("\r"), 50},
      {"one column right", Keys().key(Key::Right).text("\r"), 24},
      {"and back", Keys().key(Key::Right).key(Key::Down, 3).key(Key::Left).text("\r"), 4},
      {"the third column", Keys().key(Key::Right, 2).text("\r"), 47},
      {"no fourth column", Keys().key(Key::Right, 3).text("\r"), 47},
      {"shop 28 has none right of it", Keys().key(Key::Right).key(Key::Down, 4).key(Key::Right).text("\r"), 28},
      {"a column left from the third", Keys().key(Key::Down, 49).key(Key::Left).text("\r"), 27},
      {"other keys", Keys().text("x5\t").text("\r"), 1},
  };
  misenameload();
  for (const auto& c : cases) {
    TestHost host(c.keys);
    // Neither a pick nor ESC gives 0, so a result that was not set would be noticed.
    int shop = 0;
    maketoday(host.clock);
    tinit();
    EXPECT_FALSE(pc::test::run([&] { shop = miseban_select(); }).dry) << c.name;
    EXPECT_EQ(shop, c.shop) << c.name;
  }
}

TEST_F(OrderMaster, TheShopPickerShowsFiftyShopsAndItsBar) {
  misenameload();
  // Right goes from shop 1 to 24 and two Downs go to 26. No key ends the picker, so it is still on
  // the screen for the checks.
  TestHost host(Keys().key(Key::Right).key(Key::Down, 2));
  maketoday(host.clock);
  tinit();
  EXPECT_TRUE(pc::test::run([] { miseban_select(); }).dry);
  EXPECT_TRUE(screen_has(u8"店番号選択"));
  EXPECT_TRUE(screen_has(u8"ﾘﾀｰﾝ:確定 ESC:確定しない"));
  // The columns start at cells 1, 26 and 51 and are 23 cells of text each. A shop without a name
  // shows its number and blanks.
  EXPECT_EQ(screen_cells(1, 1, 23), cells(u8" 1 八百屋", 23));
  EXPECT_EQ(screen_cells(1, 7, 23), cells(u8" 7 牛乳屋", 23));
  EXPECT_EQ(screen_cells(26, 1, 23), std::string("24                     "));
  EXPECT_EQ(screen_cells(51, 4, 23), std::string("50                     "));
  // Shop 26: column 1, row 2, the bar over screen columns 27 to 50 of line 4.
  EXPECT_TRUE(reverse(26, 3) && reverse(49, 3));
  // The cells just left and right of the bar and the rows above and below it show that it covers
  // this one shop and that the bar of an earlier position was taken back.
  EXPECT_FALSE(reverse(25, 3) || reverse(50, 3) || reverse(26, 2) || reverse(26, 4));
}

// ---------------------------------------------------------------- the food choice

TEST_F(OrderMaster, EscAtTheFoodChoiceWritesNothing) {
  const std::string before = get("CHUMON.DAT");
  TestHost host(Keys().text("食品1\r").key(Key::Down, 2).text("\033"));
  // ESC at the food choice ends the command, so run() returns before the keys run out, even with
  // hits listed and the cursor moved.
  EXPECT_TRUE(run(host));
  EXPECT_EQ(get("CHUMON.DAT"), before);
  EXPECT_FALSE(screen_has(u8"注文関連データ入力"));
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(OrderMaster, TheFoodChoiceShowsItsTitleAndABarOnTheCursorRow) {
  TestHost host;
  EXPECT_FALSE(run(host));
  EXPECT_TRUE(screen_has(u8"食品番号or文字[現在30件]>"));
  // The bar is 48 cells wide, from 30 to 77, and is there before any search has been made.
  EXPECT_TRUE(reverse(30, 1) && reverse(77, 1));
  EXPECT_FALSE(reverse(29, 1) || reverse(78, 1) || reverse(30, 2));
}

TEST_F(OrderMaster, AFoodNumberAboveTheFoodsIsSaidAndTheScreenStays) {
  // The first number is one above the 30 foods. The second does not fit in an int and must still
  // count as too large instead of wrapping round to a valid food. The third shows that leading
  // digits are taken as a number and not as a search text.
  const char* typed[] = {"31\r", "99999999999999\r", "31abc\r"};
  for (const char* t : typed) {
    TestHost host(Keys().text(t));
    EXPECT_FALSE(run(host)) << t;
    EXPECT_TRUE(screen_has(u8" 30をこえてます ")) << t;
    EXPECT_FALSE(screen_has(u8"注文関連データ入力")) << t;
  }
}

TEST_F(OrderMaster, ASearchListsTheHitsWithTheirNumbers) {
  TestHost host(Keys().text("食品1\r"));
  EXPECT_FALSE(run(host));
  // The hits are food 1 and foods 10 to 19, eleven in all; row 12 must therefore be blank.
  EXPECT_TRUE(screen_has(u8" 検索結果   11件 "));
  EXPECT_EQ(row(1, 12), u8(u8"   1 食品1  "));
  EXPECT_EQ(row(2, 12), u8(u8"  10 食品10 "));
  EXPECT_EQ(row(11, 12), u8(u8"  19 食品19 "));
  EXPECT_EQ(row(12, 12), std::string(12, ' '));
}

TEST_F(OrderMaster, TheSearchFindsTheBytesOfTheKeyAcrossCharacters) {
  // In Shift_JIS the second name is 82 9F 82 A0. The search compares bytes without regard to where
  // a character starts, so 9F 82 is found in its middle.
  foods({{"あ", {}}, {"ぁあ", {}}, {"ab", {}}, {"xab c", {}}});
  const struct {
    const char* key;
    std::vector<int> hits;
  } cases[] = {
      {"\x9f\x82", {2}},  // the bytes of 氓: the end of ぁ and the start of あ
      {"\x82\xa0", {1, 2}},
      {"ab", {3, 4}},
      {"b c", {4}},
      {"abc", {}},
  };
  for (const auto& c : cases) {
    TestHost host;
    const int hits = shken(c.key, 4);
    // shken() returns the number of hits and puts their food numbers, counted from 1, at the front
    // of kbango. Entries behind that count are not part of the result.
    EXPECT_EQ(std::vector<int>(kbango.begin(), kbango.begin() + hits), c.hits) << c.key;
    EXPECT_TRUE(host.pauses.empty());
  }
  TestHost host;
  // Food 4 also contains ab but lies above the limit of 3, which leaves food 3 as the one hit.
  EXPECT_EQ(shken("ab", 3), 1);  // foods up to the number given
}

TEST_F(OrderMaster, MoreThanAThousandHitsListTheFirstThousand) {
  numbered_foods(1005);
  TestHost host;
  maketoday(host.clock);
  tinit();
  // All 1005 names match, but the list stops at 1000. The last entry is then food 1000, and one
  // pause of 2 tells the user.
  EXPECT_EQ(shken("食品", 1005), 1000);
  EXPECT_EQ(kbango[999], 1000);
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"検索結果1000をこえました")), std::string::npos);

  numbered_foods(1000);
  TestHost exactly;
  // Exactly 1000 hits fit, so there must be no message.
  EXPECT_EQ(shken("食品", 1000), 1000);
  EXPECT_TRUE(exactly.pauses.empty());

  numbered_foods(1005);
  // The same search through the screen: the message is shown, and the count then given is the 1000
  // listed, not the 1005 found.
  TestHost screen(Keys().text("食品\r"));
  EXPECT_FALSE(run(screen));
  EXPECT_TRUE(screen_has(u8" 検索結果 1000件 "));
  EXPECT_TRUE(paused_on(screen, u8"検索結果1000をこえました"));
}

TEST_F(OrderMaster, ASearchWithoutTheNameFileEndsTheProgram) {
  TestHost host(Keys().text("食品\r"));
  maketoday(host.clock);
  tinit();
  std::filesystem::remove(pc::host_path("data\\FNAME40.DAT"));
  // shken() does not come back without the name file. The runner catches the end of the program,
  // which has status 0 although it follows an error message.
  const pc::test::RunResult r = pc::test::run([] { shken("x", 1); });
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(paused_on(host, u8"FNAME40.DATがありません"));
}

TEST_F(OrderMaster, ReturnEditsTheHitUnderTheCursor) {
  // A new search keeps the cursor's place if the list still reaches it. Searching for 食品2 finds 2,
  // 20, 21 and so on up to 29, eleven hits: from the third place Return edits food 21, while the
  // 26th place no longer exists and the cursor goes back to food 2.
  const struct {
    const char* name;
    Keys keys;
    int food;  // 0: the screen stays
  } cases[] = {
      {"no search yet", Keys().text("\r"), 0},
      {"the first hit", Keys().text("食品1\r\r"), 1},
      {"the third hit", Keys().text("食品1\r").key(Key::Down, 2).text("\r"), 11},
      {"not past the last hit", Keys().text("食品1\r").key(Key::Down, 20).text("\r"), 19},
      {"not before the first", Keys().text("食品1\r").key(Key::Down).key(Key::Up, 3).text("\r"), 1},
      {"a search with no hit", Keys().text("魚\r\r"), 0},
      {"a number", Keys().text("17\r"), 17},
      {"the cursor stays where the new hits reach", Keys().text("食品\r").key(Key::Down, 2).text("食品2\r\r"), 21},
      {"and goes back to the first hit where they do not",
       Keys().text("食品\r").key(Key::Down, 25).text("食品2\r\r"), 2},
      {"a later search without hits", Keys().text("食品\r").key(Key::Down, 2).text("魚\r\r"), 0},
  };
  for (const auto& c : cases) {
    TestHost host(c.keys);
    EXPECT_FALSE(run(host)) << c.name;  // the panel waits, or the choice does
    if (c.food == 0) {
      // Return with no hit to stand on must not open the panel for an old or an empty entry.
      EXPECT_FALSE(screen_has(u8"注文関連データ入力")) << c.name;
      continue;
    }
    char title[64];
    // The title pads the number to four places, so the search text has to be built the same way.
    std::snprintf(title, sizeof title, "[%4d]", c.food);
    EXPECT_TRUE(screen_has(u8"注文関連データ入力")) << c.name;
    EXPECT_TRUE(pc::test::screen_text().find(title) != std::string::npos) << c.name;
  }
}

TEST_F(OrderMaster, TheCursorTurnsThePagesOfTheHits) {
  // A page holds 23 hits. The 23rd Down reaches hit 24, which opens the second page in its first
  // row; the seven hits left fill rows 1 to 7.
  TestHost forward(Keys().text("食品\r").key(Key::Down, 23));
  EXPECT_FALSE(run(forward));
  EXPECT_EQ(row(1, 12), u8(u8"  24 食品24 "));
  EXPECT_EQ(row(7, 12), u8(u8"  30 食品30 "));
  EXPECT_EQ(row(8, 12), std::string(12, ' '));
  EXPECT_TRUE(reverse(30, 1) && !reverse(30, 2));

  // One Up goes back to the first page and puts the bar on its last row, not on the first.
  TestHost back(Keys().text("食品\r").key(Key::Down, 23).key(Key::Up));
  EXPECT_FALSE(run(back));
  EXPECT_EQ(row(1, 12), u8(u8"   1 食品1  "));
  EXPECT_EQ(row(23, 12), u8(u8"  23 食品23 "));
  EXPECT_TRUE(reverse(30, 23));

  // After a shorter search from the second page, the cursor is back on the first row.
  TestHost shorter(Keys().text("食品\r").key(Key::Down, 25).text("食品2\r"));
  EXPECT_FALSE(run(shorter));
  EXPECT_EQ(row(1, 12), u8(u8"   2 食品2  "));
  // Before the second search the bar stood on hit 26, row 3 of the second page. It must be gone
  // from there, and not merely drawn a second time.
  EXPECT_TRUE(reverse(30, 1) && !reverse(30, 3));
}

}  // namespace
