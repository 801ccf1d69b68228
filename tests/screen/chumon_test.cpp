/*
 * Runs the plan editor, Ryo::kondate_tese, on scripted keys and checks what its order panel stores
 * and shows. Each run writes the order records for three foods, fills the global plan table hyo by
 * hand, and then feeds F4 to open the panel, the commands under test and, where the editor is to
 * end, an ESC for each level. The results are read back from CHUMON.DAT or from the cells of the
 * screen. The plan and the diner counts are globals, so each run sets them afresh before it starts
 * the editor.
 */
#include "zorv/chumon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/chumon.h"
#include "tests/support/ryori_kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::TestHost;
using pc::test::u8;

class OrderPanel : public RyoriKitchen {
 protected:
  void SetUp() override {
    RyoriKitchen::SetUp();
    // A shop's number is its place in this list, so shop 3 is 魚屋, the name that the panel's row
    // shows below.
    put("MISENAME.dat", crlf({"八百屋", "肉屋", "魚屋", "乾物屋", "米屋", "豆腐屋", "牛乳屋"}));
    three_foods_in_kg();
  }

  // Foods 1-3: shops 3, 5, 9, 1000 g a unit, format 5.1, unit kg.
  static void three_foods_in_kg() {
    Chu kg;
    kg.misebango[0] = 3;
    kg.misebango[1] = 5;
    kg.misebango[2] = 9;
    // The value counts units per kilogram: 1 is 1000 g a unit, and typing *250 stores 1000 / 250 =
    // 4.
    kg.tanikansan = 1;
    set_chu_text(kg.keta, "5.1");
    set_chu_text(kg.tani, "kg");
    chumon({kg, kg, kg});
  }


  // Plan rows: food 1 at 100 g, food 2, a dish header, food 3; a stale food 2 in the
  // slot past the TOTAL row. 10 and 20 diners make 20 servings.
  static int edit_with(const Keys& keys) {
    // F4 opens the panel before the keys of the case arrive, so the commands go to the panel and
    // not to the editor.
    TestHost host(Keys().key(Key::F4));
    host.feed(keys);
    host.feed(Keys().text("\033\033"));  // the panel, the editor
    start(host);
    hyo = WorkTable{};
    sonmoload(sonmo, 0);
    const int foods[] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i) {
      hyo.shokuhinbango[i] = static_cast<int16_t>(foods[i]);
      hyo.shokuhinbairitu[i] = 100;
      row_from_food(i, foods[i]);
    }
    hyo.shokuhinname[2] = "[主菜]1,ハンバーグ*";
    // Rows 0 to 3 are the plan and row 4 is the TOTAL, which makes 5 the first slot past it. A
    // cursor that ran too far would change food 2 there.
    hyo.shokuhinbangomax = 4;
    hyo.shokuhinbango[5] = 2;
    kondatename = "HA950215";
    uchiwakesu[0] = 10;
    uchiwakesu[1] = 20;
    int flag = 0;
    int result = 0;
    // The run must end by the two ESCs; dry would mean that the editor still waited for a key
    // after the script was used up.
    EXPECT_FALSE(pc::test::run([&] { result = Ryo().kondate_tese(flag, 2); }).dry);
    return result;
  }
};

TEST_F(OrderPanel, TypedCommandsChangeTheFoodOfTheCursorRow) {
  const struct {
    const char* name;
    Keys keys;
    int food;
    std::vector<int> shops;
    float tanikansan;
    const char* keta;
    // The number's width and the unit share seven columns: 5.1 with kg becomes 6.1 with g and 7.1
    // with no unit. TAB turns 3 5 9 0 0 into 5 9 0 0 3, and a slot that is then 0 keeps its stored
    // number, which gives 5 9 9 0 3.
    const char* tani;
  } cases[] = {
      {"grams per unit", Keys().text("*250\r"), 1, {3, 5, 9, 0, 0}, 4, "5.1", "kg"},
      {"no grams below zero", Keys().text("*-5\r"), 1, {3, 5, 9, 0, 0}, 1, "5.1", "kg"},
      {"a format that fits", Keys().text("#5.0\r"), 1, {3, 5, 9, 0, 0}, 1, "5.0", "kg"},
      {"a format that does not", Keys().text("#4.1\r"), 1, {3, 5, 9, 0, 0}, 1, "5.1", "kg"},
      {"a format that is none", Keys().text("#5.1x\r"), 1, {3, 5, 9, 0, 0}, 1, "5.1", "kg"},
      {"a one-byte unit", Keys().key(Key::Down).text("#g\r"), 2, {3, 5, 9, 0, 0}, 1, "6.1", "g"},
      {"no unit", Keys().text("#\r"), 1, {3, 5, 9, 0, 0}, 1, "7.1", ""},
      {"the first shop", Keys().text("7\r"), 1, {7, 5, 9, 0, 0}, 1, "5.1", "kg"},
      {"no shop 51", Keys().text("51\r"), 1, {3, 5, 9, 0, 0}, 1, "5.1", "kg"},
      {"TAB rotates and merges", Keys().text("\t"), 1, {5, 9, 9, 0, 3}, 1, "5.1", "kg"},
      {"the last food row, never beyond it", Keys().key(Key::Down, 10).text("*500\r"), 3, {3, 5, 9, 0, 0}, 2, "5.1",
       "kg"},
  };
  for (const auto& c : cases) {
    // The commands change the stored records, so each case starts again from the same three.
    three_foods_in_kg();
    EXPECT_EQ(edit_with(c.keys), -1) << c.name;
    const Chu r = chumon_record(c.food);
    EXPECT_EQ(std::vector<int>(r.misebango, r.misebango + kMiseBango), c.shops) << c.name;
    EXPECT_FLOAT_EQ(r.tanikansan, c.tanikansan) << c.name;
    EXPECT_EQ(chu_text(r.keta), c.keta) << c.name;
    EXPECT_EQ(chu_text(r.tani), c.tani) << c.name;
    EXPECT_EQ(chumon_record(2).tanikansan, c.food == 2 ? c.tanikansan : 1.0f) << c.name;  // the stale slot took nothing
  }
}

TEST_F(OrderPanel, AHeaderRowTakesNoCommand) {
  const std::string before = get("CHUMON.DAT");
  // Two Downs lead from food 1 over food 2 to the header in row 2. Comparing the whole file shows
  // that no food's record changed.
  EXPECT_EQ(edit_with(Keys().key(Key::Down, 2).text("*250\r#g\r7\r\t")), -1);
  EXPECT_EQ(get("CHUMON.DAT"), before);
}

TEST_F(OrderPanel, TheRowsShowTheStoredValuesAndTheEditorItsNewQuantities) {
  const auto plan = [](const Keys& keys) {
    TestHost host(keys);
    start(host);
    hyo = WorkTable{};
    hyo.shokuhinbango[0] = 1;
    hyo.shokuhinbairitu[0] = 100;
    hyo.shokuhinbangomax = 1;
    kondatename = "HA950215";
    uchiwakesu[0] = 10;
    uchiwakesu[1] = 20;
    int flag = 0;
    // These scripts end while the editor still waits, so the run goes dry on purpose and the
    // screen stays as the last key left it.
    EXPECT_TRUE(pc::test::run([&] { Ryo().kondate_tese(flag, 2); }).dry);
  };
  plan(Keys().key(Key::F4).text("*250\r"));
  EXPECT_EQ(screen_cells(40, 1, 38), u8(u8"業者名      (No) g/単位　桁  単位 区分"));
  // The panel turns the stored 4 units per kilogram back into 1000 / 4 = 250.0 g.
  EXPECT_EQ(screen_cells(40, 2, 38), u8(u8"魚屋        ( 3)  250.0   5.1    kg  0"));
  EXPECT_EQ(screen_cells(40, 3, 38), std::string(38, ' '));  // no row past the plan's
  // 100 g for 20 servings is 2 kg, or 8 units of 250 g once the panel is closed.
  three_foods_in_kg();
  plan(Keys().key(Key::F4).text("*250\r\033"));
  EXPECT_EQ(screen_cells(30, 2, 8), "   8.0kg");
}

TEST(Shops, RotateLeftByOne) {
  // The empty slots rotate with the rest, so the first shop goes to the very end and not behind
  // the last shop in use.
  int mbango[kMiseBango] = {3, 5, 9, 0, 0};
  mbangokaiten(mbango);
  EXPECT_EQ(std::vector<int>(mbango, mbango + kMiseBango), (std::vector<int>{5, 9, 0, 0, 3}));
}

}  // namespace
