// The official table's foods into a kitchen: new foods appended in 食品番号 order, bound
// foods updated in place, names kept where the kitchen gave them, and nothing at all
// changed by importing the same table again.
#include "seibunhyo/torikomi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"
#include "seibunhyo/seibundat.h"
#include "tests/support/kill.h"
#include "tests/support/kitchen.h"
#include "tests/support/snapshot.h"

namespace {

using pc::test::u8;

class Import : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    std::vector<std::string> lines = {"ｴﾈﾙｷﾞｰ（kcal） 5.0 01 Y 100", "ﾀﾝﾊﾟｸ質（g） 5.1 02 Y 100"};
    for (int i = 3; i <= 25; ++i) lines.push_back("N" + std::to_string(i) + " 5.1 " + std::to_string(i) + " Y 100");
    lines.push_back("廃棄率 5.1 26 Y 100");
    lines.push_back("食品群 5.0 27 Y 100");
    mname(lines);
    Element rice;
    rice.element[0] = 342;
    foods({{"精白米", rice}, {"牛乳", {}}});
    chumon({Chu{}, Chu{}});
  }

  static TableFood food(const char* bango, std::u8string_view name, double kcal, double protein, double refuse = 0,
                        Mark mark = Mark::Measured) {
    TableFood f;
    f.bango = bango;
    f.name = pc::utf8_to_sjis(u8(name));
    f.values["ENERC_KCAL"] = {kcal, mark, false};
    f.values["PROT-"] = {protein, Mark::Estimated, false};
    f.values["REFUSE"] = {refuse, refuse == 0 ? Mark::Zero : Mark::Measured, false};
    f.values["CARTBEQ"] = {0, Mark::Zero, false};
    return f;
  }
  static std::vector<TableFood> table() {
    return {food("04032", u8"だいず　［豆腐・油揚げ類］　木綿豆腐", 73, 7.0),
            food("01001", u8"アマランサス　玄穀", 343, 12.7),
            food("06010", u8"アスパラガス　若茎　生", 21, 2.6, 20)};
  }
  static bool import(const std::vector<TableFood>& foods, ImportOptions options = {}) {
    ImportReport r;
    const bool done = import_foods(foods, options, r);
    last = r;
    return done;
  }
  static std::string name_of(int n) {
    const std::string names = get("FNAME40.DAT");
    const std::string line = names.substr(static_cast<size_t>(n - 1) * 42, 40);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  static Bindings bindings() {
    pc::File f;
    EXPECT_TRUE(f.open("data\\SEIBUN.DAT", "r"));
    return read_seibun_dat(f);
  }
  static inline ImportReport last;
};

TEST_F(Import, NewFoodsComeAfterTheKitchensOwnInTheirNumbersOrder) {
  pc::test::TestHost host;
  ASSERT_TRUE(import(table())) << last.error;
  EXPECT_EQ(last.added, 3);
  EXPECT_EQ(get("FNAME40.DAT").size(), 5u * 42);
  EXPECT_EQ(name_of(1), pc::utf8_to_sjis(u8(u8"精白米")));  // the kitchen's own stay
  EXPECT_FLOAT_EQ(element_at(3).element[0], 343);  // 01001 first
  EXPECT_FLOAT_EQ(element_at(3).element[1], 12.7f);
  EXPECT_EQ(element_at(3).gun, 1);
  EXPECT_FLOAT_EQ(element_at(4).element[0], 73);
  EXPECT_EQ(element_at(4).gun, 4);
  EXPECT_FLOAT_EQ(element_at(5).haiki, 20);
  EXPECT_EQ(element_at(5).gun, 6);
  EXPECT_EQ(get("CHUMON.DAT").size(), 5u * kChuSize);
  const Bindings b = bindings();
  ASSERT_EQ(b.foods.size(), 3u);
  EXPECT_EQ(b.foods[0].food, 3);
  EXPECT_EQ(b.foods[0].bango, "01001");
  EXPECT_EQ(b.foods[0].written_name, name_of(3));
  EXPECT_EQ(b.foods[0].marks, "ME" + std::string(23, '-') + "Z");
  const std::string map = get("SEIBUN.MAP");
  EXPECT_EQ(map.substr(0, map.find("\r\n")), pc::utf8_to_sjis(u8(u8"ENERC_KCAL ｴﾈﾙｷﾞｰ（kcal）")));
  EXPECT_EQ(last.unmapped.size(), 23u);
}

TEST_F(Import, TheSameTableAgainChangesNoByte) {
  pc::test::TestHost host;
  ASSERT_TRUE(import(table()));
  const auto before = data_files();
  ASSERT_TRUE(import(table()));
  EXPECT_EQ(data_files(), before);
  EXPECT_EQ(last.added, 0);
  EXPECT_EQ(last.unchanged, 3);
  EXPECT_TRUE(last.changed_files.empty());
}

// ALLERGEN.DAT gets the allergens the table's names tell, as inferred lines; a line a
// person set is never replaced, and a file with a line it cannot read stops the import.
TEST_F(Import, AllergensAreInferredButAPersonsLineStays) {
  pc::test::TestHost host;
  ASSERT_TRUE(import(table())) << last.error;
  EXPECT_EQ(last.allergen_lines, 1);
  const std::string first = get("ALLERGEN.DAT");
  EXPECT_NE(first.find(pc::utf8_to_sjis(u8(u8"\r\n4\t推定\t大豆\t; ")) + name_of(4) + "\r\n"), std::string::npos);
  const std::string person = pc::utf8_to_sjis(u8(u8"4 確認\r\n3 推定 卵\r\n1 乳\r\n"));
  put("ALLERGEN.DAT", person);
  ASSERT_TRUE(import(table())) << last.error;
  EXPECT_EQ(last.allergen_lines, 0);
  const std::string after = get("ALLERGEN.DAT");
  EXPECT_NE(after.find(pc::utf8_to_sjis(u8(u8"\r\n1\t確認\t乳\t; 精白米\r\n4\t確認\t\t; "))), std::string::npos);
  EXPECT_EQ(after.find(pc::utf8_to_sjis(u8(u8"\r\n3\t"))), std::string::npos) << "the table says 01001 holds none";
  const std::string bad = pc::utf8_to_sjis(u8(u8"4 確認\r\n5 ぎゅうにゅう\r\n"));
  put("ALLERGEN.DAT", bad);
  const auto before = data_files();
  EXPECT_FALSE(import(table()));
  EXPECT_EQ(last.error, pc::utf8_to_sjis(u8(u8"data\\ALLERGEN.DATの2行目が正しくありません")));
  EXPECT_EQ(data_files(), before);
}

// Values follow the new table in place; a name changes only where the import wrote it.
TEST_F(Import, BoundFoodsAreUpdatedInPlaceAndKeepTheNamesTheKitchenGave) {
  pc::test::TestHost host;
  ASSERT_TRUE(import(table()));
  // Food 4 renamed by the user; the kitchen's rice bound by hand; milk left unbound.
  std::string names = get("FNAME40.DAT");
  names.replace(3 * 42, 40, name40(pc::utf8_to_sjis(u8(u8"木綿豆腐")).c_str()).c_str());
  put("FNAME40.DAT", names);
  std::string dat = get("SEIBUN.DAT");
  dat += "1 01083\r\n";
  put("SEIBUN.DAT", dat);
  const std::string milk = get("FTABLE25.DAT").substr(kElementSize, kElementSize);
  std::vector<TableFood> second = table();
  second[1].values["ENERC_KCAL"].number = 350;  // 01001 in a new edition
  second[2] = food("01083", u8"こめ　［水稲穀粒］　精白米　うるち米", 342, 6.1);
  ASSERT_TRUE(import(second, ImportOptions{false, true})) << last.error;
  EXPECT_EQ(last.added, 0);
  EXPECT_FLOAT_EQ(element_at(3).element[0], 350);
  EXPECT_EQ(name_of(4), pc::utf8_to_sjis(u8(u8"木綿豆腐")));
  EXPECT_EQ(name_of(1), pc::utf8_to_sjis(u8(u8"精白米")));
  EXPECT_FLOAT_EQ(element_at(1).element[1], 6.1f);
  EXPECT_EQ(get("FTABLE25.DAT").substr(kElementSize, kElementSize), milk);
  EXPECT_EQ(get("FNAME40.DAT").size(), 5u * 42);
  ASSERT_EQ(last.missing.size(), 1u);  // 06010 is no longer in the table
  EXPECT_EQ(last.missing[0], "5 06010");
  EXPECT_EQ(bindings().foods.size(), 4u);
  EXPECT_EQ(bindings().foods[0].written_name, "");
}

// A kitchen may keep two foods of its own for one official food (rice for the menu and for
// the order sheet): both follow the table, and the table's food is not added a third time.
TEST_F(Import, TwoFoodsBoundToOneOfficialFoodBothFollowIt) {
  pc::test::TestHost host;
  put("SEIBUN.DAT", "1 01001\r\n2 01001\r\n");
  ASSERT_TRUE(import(table())) << last.error;
  EXPECT_EQ(last.added, 2);
  EXPECT_EQ(last.updated, 2);
  EXPECT_EQ(get("FNAME40.DAT").size(), 4u * 42);
  for (const int n : {1, 2}) {
    EXPECT_FLOAT_EQ(element_at(n).element[0], 343) << n;
    EXPECT_FLOAT_EQ(element_at(n).element[1], 12.7f) << n;
  }
  EXPECT_EQ(name_of(1), pc::utf8_to_sjis(u8(u8"精白米")));
  EXPECT_EQ(name_of(2), pc::utf8_to_sjis(u8(u8"牛乳")));
  const auto before = data_files();
  ASSERT_TRUE(import(table()));
  EXPECT_EQ(data_files(), before);
}

TEST_F(Import, ATableBeyondTheFoodLimitIsRefusedBeforeAnythingIsWritten) {
  pc::test::TestHost host;
  std::string names, records;
  for (int n = 1; n <= kShokuhinMax - 1; ++n) names += std::string(name40(("F" + std::to_string(n)).c_str()).c_str()) + "\r\n";
  put("FNAME40.DAT", names);
  put("FTABLE25.DAT", std::string(static_cast<size_t>(kShokuhinMax - 1) * kElementSize, '\0'));
  const auto before = data_files();
  EXPECT_FALSE(import(table()));
  EXPECT_NE(last.error.find("32767"), std::string::npos);
  EXPECT_EQ(data_files(), before);
}

// The six basic food groups get their share: 100 for the food's group, never over what
// the kitchen set.
TEST_F(Import, NewFoodsTakeTheRatiosOfTheirBasicFoodGroup) {
  pc::test::TestHost host;
  std::vector<std::string> groups;
  for (int g = 1; g <= 6; ++g) groups.push_back(std::to_string(g) + "群 5.1 0" + std::to_string(g));
  put("BUNRNAME.DAT", crlf(groups));
  std::vector<TableFood> foods = table();
  foods.push_back(food("06018", u8"えだまめ　生", 125, 11.7, 45));
  foods.back().values["CARTBEQ"].number = 260;
  foods.push_back(food("06212", u8"にんじん　根　皮つき　生", 35, 0.7, 3));
  foods.back().values["CARTBEQ"].number = 8600;
  ASSERT_TRUE(import(foods));
  const std::string ratios = get("BUNRUIHI.DAT");
  const auto share = [&](int food, int group) {
    float v = 0;
    std::memcpy(&v, ratios.data() + (food - 1) * kBunruihiSize + (group - 1) * 4, 4);
    return v;
  };
  EXPECT_EQ(share(3, 5), 100);  // 01001 grains
  EXPECT_EQ(share(4, 1), 100);  // 04032 soy
  EXPECT_EQ(share(5, 4), 100);  // 06010 asparagus: a pale vegetable
  EXPECT_EQ(share(6, 4), 100);  // 06018
  EXPECT_EQ(share(7, 3), 100);  // 06212 carrot: green and yellow
  EXPECT_EQ(share(1, 5), 0);    // the kitchen's own foods keep theirs
}

// Killed at any step, an import leaves the kitchen as it was or as the import makes it.
TEST_F(Import, AKillAtAnyStepLeavesTheOldKitchenOrTheNew) {
  pc::test::TestHost host;
  const auto before = data_files();
  const auto run = [] { import(table()); };
  const int steps = kill_test::steps_of(run);
  const auto after = data_files();
  ASSERT_NE(after, before);
  for (int k = 1; k <= steps; ++k) {
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, run), kill_test::kKilled) << k;
    kill_test::next_start("data\\\\");
    const auto now = data_files();
    EXPECT_TRUE(now == before || now == after) << "killed at step " << k;
  }
}

TEST_F(Import, ANewKitchenNeedsAnEmptyFolderAndHoldsEveryFood) {
  pc::test::TestHost host;
  ImportReport r;
  EXPECT_FALSE(new_kitchen("data", table(), r));
  EXPECT_NE(r.error.find(pc::utf8_to_sjis(u8(u8"空ではありません"))), std::string::npos);
  ASSERT_TRUE(new_kitchen("fresh", table(), r)) << r.error;
  const auto files = data_files("fresh");
  for (const char* name : {"MNAME.DAT", "BUNRNAME.DAT", "BUNRUIHI.DAT", "CHUMON.DAT", "MISENAME.dat", "EDITOR.DAT",
                           "FNAME40.DAT", "FTABLE25.DAT", "SEIBUN.DAT", "SEIBUN.MAP"}) {
    EXPECT_TRUE(files.contains(name)) << name;
  }
  EXPECT_TRUE(files.contains(u8(u8"内訳.dat")));
  EXPECT_TRUE(files.contains(u8(u8"環境設定.DAT")));
  EXPECT_TRUE(std::filesystem::is_directory("fresh/KONDATE"));
  EXPECT_EQ(files.at("FNAME40.DAT").size(), 3u * 42);
  EXPECT_EQ(files.at("CHUMON.DAT").size(), 3u * kChuSize);
  std::string fifty_empty_names;
  for (int k = 0; k < 50; ++k) fifty_empty_names += "\r\n";
  EXPECT_EQ(files.at("MISENAME.dat"), fifty_empty_names);
}

}  // namespace
