// The demo kitchen: its nutrient names as the printed sheets head their columns, and
// the files mkdemo builds as the programs read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/allergy.h"
#include "common/chumon.h"
#include "common/kondatefile.h"
#include "common/menu.h"
#include "common/textline.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"
#include "zorvut/kijun.h"
#include "zorvut/settei.h"

namespace {

using pc::test::TestHost;

// Takes the first 25 rows that are neither empty nor comments, cuts each name to the width of a
// column head, and requires the results to be distinct and free of units.
TEST(DemoSources, TheFiveByteHeadersAreLabelsWithoutUnits) {
  std::ifstream in(std::string(VAXEL_SOURCE_DIR) + "/demo/nutrients.tsv");
  ASSERT_TRUE(in);
  std::set<std::string> headers;
  std::string line;
  int nutrients = 0;
  while (std::getline(in, line) && nutrients < 25) {
    if (line.empty() || line[0] == '#') continue;
    ++nutrients;
    const std::string name = pc::utf8_to_sjis(line.substr(0, line.find('\t')));
    // The fit keeps whole characters: a name of two-byte characters gives four bytes here, not
    // five.
    const std::string header = name.substr(0, pc::sjis_fit(name, 5));
    // The searches below run on UTF-8 because a Shift-JIS trail byte can equal an ASCII letter and
    // would match by mistake.
    const std::string shown = pc::sjis_to_utf8(header);
    EXPECT_EQ(shown.find("\xEF\xBC\x88"), std::string::npos) << shown;  // （, the unit's parenthesis
    EXPECT_EQ(shown.find_first_of("abcdefghijklmnopqrstuvwxyz("), std::string::npos) << shown;
    EXPECT_TRUE(headers.insert(header).second) << shown << " heads two columns";
  }
  EXPECT_EQ(nutrients, 25);
}


// The demo kitchen as mkdemo builds it, read back with the programs' own readers.
class DemoKitchen : public Kitchen {
 protected:
  void SetUp() override {
    // The base class prepares the kitchen first, since the build writes into its data folder by a
    // relative name.
    Kitchen::SetUp();
    build();
  }
  static void build() {
    const std::string command = std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo data";
    // A failed assertion here leaves build() alone, but as a fatal failure during SetUp it also
    // keeps the test body from running.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static std::vector<std::string> plan_names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pc::host_path("data\\KONDATE"))) {
      if (e.path().extension() == ".KDT") names.push_back(e.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the tests visit the plans in the same order on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A few diners with allergies, in a file only its owner can read, and the foods' inferred
// allergens, among them those the diners avoid.
TEST_F(DemoKitchen, DinersWithAllergiesAndTheFoodsAllergens) {
  const auto perms = std::filesystem::status(pc::host_path("data\\ALLERGY.DAT")).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
  const AllergenNames names = load_allergen_names();
  Diners diners;
  std::string error;
  ASSERT_TRUE(load_diners(names, diners, error)) << pc::sjis_to_utf8(error);
  EXPECT_EQ(diners.list.size(), 5u);
  const AllergenTable table = load_allergen_table(names);
  EXPECT_TRUE(table.bad_lines.empty());
  AllergenSet held = 0;
  // The union over the foods: a diner whose allergens meet none of it would have nothing to be
  // warned about in this kitchen.
  for (const auto& [food, entry] : table.foods) held |= entry.set;
  for (const Diner& d : diners.list) EXPECT_NE(d.avoids & held, 0u) << pc::sjis_to_utf8(d.name);
}

TEST_F(DemoKitchen, EveryFoodHasItsOrderRecordAndTheShopsAreNamed) {
  TestHost host;
  EXPECT_EQ(get("CHUMON.DAT").size(), 100040u);
  misenameload_quietly();
  const int foods = lastshokuhinbango();
  ASSERT_GT(foods, 200);
  // Goes one record past the last food, which must name no shop, to show that the orders end where
  // the foods do.
  for (int n = 1; n <= foods + 1; ++n) {
    int shops[kMiseBango];
    int price = 0, sflag = 0, delivery = 0;
    float per_kg = 0;
    FixedStr<5> keta, tani;
    chumondataload(shops, price, per_kg, keta, tani, sflag, delivery, n);
    if (n > foods) {
      EXPECT_EQ(shops[0], 0) << "behind the foods";
      continue;
    }
    // Shop numbers count from one, so this has to stop the test before the number is used as an
    // index on the next line.
    ASSERT_GE(shops[0], 1) << n;
    EXPECT_NE(std::string(misename[shops[0] - 1]), std::string(kMiseName, ' ')) << n;
    EXPECT_GT(price, 0) << n;
    EXPECT_GT(per_kg, 0) << n;
    EXPECT_TRUE(chumon_keta_ok(keta)) << n;
    // The number in keta and the byte length of tani share seven places: a keta of 5 leaves two
    // bytes, one double-width character.
    EXPECT_EQ(std::atoi(keta.c_str()) + static_cast<int>(std::string_view(tani).size()), 7) << n;
  }
}

TEST_F(DemoKitchen, CategoryNamesReadWhenCutToFourAndSixBytes) {
  TestHost host;
  int umax = 0;
  ukansanload(uchiwakekansan, umax);
  EXPECT_EQ(umax, 6);
  std::set<std::string> four, six;
  std::istringstream lines(get("内訳.dat"));
  for (std::string line; std::getline(lines, line);) {
    // The name is what stands before the first space. Two categories that became equal when cut
    // could not be told apart, so each insert must find its text new.
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_TRUE(four.insert(name.substr(0, pc::sjis_fit(name, 4))).second) << line;
    EXPECT_TRUE(six.insert(name.substr(0, pc::sjis_fit(name, 6))).second) << line;
  }
}

TEST_F(DemoKitchen, DishesLoadAndSomeAreCooked) {
  TestHost host;
  Ryo r;
  ASSERT_EQ(r.initgroup(), Loaded::Ok);
  int dishes = 0, cooked = 0;
  for (int g = 0; g < groupmax; ++g) {
    // The group, the dish and the dish count are shared variables through which the loaders are
    // told what to read, so they are set before each call. Clearing the count keeps the previous
    // group's from standing for this one.
    ryorigroupbango = static_cast<int16_t>(g);
    ryoribangomax = 0;
    r.ryoriload();
    for (ryoribango = 1; ryoribango <= ryoribangomax; ++ryoribango) {
      ++dishes;
      // A cooked dish carries an asterisk in its name. A plain byte search is enough, as no
      // Shift-JIS trail byte is as low as 0x2A.
      cooked += std::string_view(ryoriname[ryoribango - 1]).find('*') != std::string_view::npos ? 1 : 0;
      ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded) << ryoriname[ryoribango - 1].c_str();
      EXPECT_GT(hyo.shokuhinbangomax, 0);
      for (int i = 0; i < hyo.shokuhinbangomax; ++i) {
        EXPECT_TRUE(hyo.shokuhinbango[i] >= 1 && hyo.shokuhinbango[i] <= lastshokuhinbango());
      }
    }
  }
  EXPECT_GE(dishes, 30);
  EXPECT_GT(cooked, 0);
  // Both kinds must be present, so not every dish may carry the mark.
  EXPECT_LT(cooked, dishes);
}

TEST_F(DemoKitchen, AMonthOfLunchesAndSomeBreakfastsAndDinners) {
  TestHost host;
  std::map<char, int> meals;
  std::set<std::pair<char, std::string>> meal_dates;
  for (const std::string& name : plan_names()) {
    // A plan name is a meal letter, a second character that is no digit, and the date: HS261001 is
    // meal H on 261001.
    ++meals[name[0]];
    EXPECT_FALSE(name[1] >= '0' && name[1] <= '9') << name;
    // Leaves out the second character, so two plans that differ in nothing else count as a clash.
    EXPECT_TRUE(meal_dates.insert({name[0], name.substr(2)}).second) << "two plans of one meal and date: " << name;
    // load_kondate takes no name; it opens the plan this shared variable holds, so it is set
    // first.
    kondatename = name;
    EXPECT_GT(zorvyoubi(yy, mm, dd, you, kondatename), 0) << name;
    Ryo r;
    ASSERT_EQ(r.load_kondate(), Loaded::Ok) << name;
    EXPECT_GT(hyo.shokuhinbangomax, 5) << name;
    EXPECT_GT(orgninzu_of(uchiwakesu, kUchiwakeMax), 0) << name;
    EXPECT_GT(std::atof(get("KONDATE\\" + name + ".CMR").c_str()), 400.0) << name << ": kcal of one serving";
  }
  EXPECT_GE(meals['H'], 20);
  EXPECT_GT(meals['A'], 0);
  EXPECT_GT(meals['B'], 0);
}

// A plan opened is what its files say row by row: each food read from the table on its
// own, with the losses of its dish, and each quantity as strtod reads its line.
TEST_F(DemoKitchen, EveryPlanOpensAsItsRowsReadOneByOne) {
  TestHost host;
  exsonmoload();
  for (const std::string& name : plan_names()) {
    kondatename = name;
    Ryo r;
    ASSERT_EQ(r.load_kondate(), Loaded::Ok) << name;
    // A copy, because row_from_food below writes its rows into the shared hyo and would overwrite
    // what is being compared.
    const WorkTable opened = hyo;
    std::istringstream bai(get("KONDATE\\" + name + ".BAI"));
    int flag = 0;
    for (int i = 0; i < opened.shokuhinbangomax; ++i) {
      std::string line;
      // Read for heading rows too: line i of the .BAI file belongs to row i, and skipping one
      // would shift the rest.
      ASSERT_TRUE(std::getline(bai, line)) << name;
      // The file holds hundreds of grams, so a line of 0.5 means 50. The comparison is exact, so
      // the product has to be narrowed to float the same way as in the loader.
      const float grams = file_float(std::strtod(line.c_str(), nullptr) * 100);
      EXPECT_EQ(opened.shokuhinbairitu[i], grams) << name << " row " << i;
      // A row without a food number heads a dish. Its name gives the flag that chooses the losses
      // for the rows below it, until the next heading.
      if (opened.shokuhinbango[i] <= 0) {
        flag = astaflag(opened.shokuhinname[i].c_str());
        continue;
      }
      // The losses have to be in place before the row is read, since its figures depend on them.
      sonmoload(sonmo, flag);
      row_from_food(i, opened.shokuhinbango[i]);
      // Checked on its own, as two rows that both failed to read would agree with each other.
      EXPECT_FALSE(hyo.unread[i]) << name << " row " << i;
      EXPECT_EQ(opened.unread[i], hyo.unread[i]) << name << " row " << i;
      EXPECT_EQ(opened.haiki[i], hyo.haiki[i]) << name << " row " << i;
      EXPECT_EQ(opened.gun[i], hyo.gun[i]) << name << " row " << i;
      for (int j = 0; j < kEiyosoMax; ++j) EXPECT_EQ(opened.element[i][j], hyo.element[i][j]) << name << " row " << i;
    }
  }
}

// The graph draws a day against KURVEX.DAT and a meal against XGRAPH.DAT.
TEST_F(DemoKitchen, StandardsForADayAndAMealInTheNutrientOrder) {
  pc::File day, meal;
  ASSERT_TRUE(day.open("data\\KURVEX.DAT", "r"));
  ASSERT_TRUE(meal.open("data\\XGRAPH.DAT", "r"));
  float per_day[kEiyosoMax], per_meal[kEiyosoMax];
  read_kijun(day, per_day);
  read_kijun(meal, per_meal);
  EXPECT_EQ(get("KURVEX.DAT").substr(0, 13), "1775.000000\r\n");  // energy first, as in MNAME.DAT
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (per_day[j] == 0) continue;  // cholesterol and water have no standard
    // With a day's energy of 1775, a meal must lie from 443.75 up to but not including 1242.5.
    EXPECT_LT(per_meal[j], per_day[j] * 0.7f) << "nutrient " << j + 1;  // a lunch is a good part of a day
    EXPECT_GE(per_meal[j], per_day[j] / 4) << "nutrient " << j + 1;
  }
}

// The standards screens give a name 15 bytes before its mark: "%-15s %s:%7.2lf".
TEST_F(DemoKitchen, EveryNameFitsBeforeItsMarkOnTheStandardsScreen) {
  TestHost host;
  maketoday(host.clock);
  tinit();
  pc::test::run(dayzorvsokijun);
  ASSERT_TRUE(pc::test::screen_has(u8"１日栄養素基準"));
  // Both forms are six cells wide, counting the space after the name, so one comparison at a fixed
  // place serves shown and hidden nutrients. A name longer than 15 bytes would push the mark to
  // the right.
  const std::string shown = pc::test::u8(u8" 表示:"), hidden = "     :";
  for (int j = 0; j < kEiyosoMax; ++j) {
    const int x = (j / 23) * 40 + 1, y = j % 23 + 1;
    const std::string mark = pc::test::screen_cells(x + 15, y, 6);
    EXPECT_TRUE(mark == shown || mark == hidden) << "nutrient " << j + 1 << ": " << pc::test::screen_cells(x, y, 28);
  }
}

TEST_F(DemoKitchen, TheTextTablesOpenInSe3AtOnce) {
  EXPECT_EQ(get("EDITOR.DAT"), "SE3\r\n");
  TestHost host;
  maketoday(host.clock);
  tinit();
  pc::test::run(uchiwakesettei);
  EXPECT_EQ(host.pauses, std::vector<int>{}) << "a message before the editor";
  // Exactly one program is started, and it gets the host's form of the path, in UTF-8 with a
  // forward slash.
  EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"SE3", pc::test::u8(u8"data/内訳.dat")}}));
}

// The month's order sheets: a plan orders each of its foods once, from the food's first
// shop; at 30 lines a page some shop needs a second page.
TEST_F(DemoKitchen, TheMonthsOrdersFillTwoPagesForSomeShop) {
  TestHost host;
  std::map<int, int> lines;
  for (const std::string& name : plan_names()) {
    pc::File kdt;
    ASSERT_TRUE(kdt.open("data\\KONDATE\\" + name + ".KDT", "r"));
    std::vector<KdtRow> rows;
    ASSERT_TRUE(read_kdt_rows(kdt, name, rows, 400));
    // A set, so a food used in several dishes of one plan gives one order line; the same food in
    // another plan gives another.
    std::set<int> foods;
    for (const KdtRow& row : rows) {
      if (row.number > 0) foods.insert(row.number);
    }
    for (const int food : foods) {
      int shops[kMiseBango];
      chumon_mbango_load(shops, food);
      ++lines[shops[0]];
    }
  }
  int most = 0;
  for (const auto& [shop, count] : lines) most = std::max(most, count);
  EXPECT_GT(most, 30);
  // Uses count() because indexing with 0 would itself add the entry.
  EXPECT_EQ(lines.count(0), 0u);  // every food has its shop
}

TEST_F(DemoKitchen, ABuildAgainLeavesWhatTheKitchenChanged) {
  put("内訳.dat", crlf({"大人 1.0"}));
  put("EDITOR.DAT", crlf({"vi"}));
  std::filesystem::remove_all(pc::host_path("data\\KONDATE\\HS261001.KDT"));
  // Taken before the second build, to show that the order records come through it byte for byte.
  const std::string orders = get("CHUMON.DAT");
  build();
  EXPECT_EQ(get("内訳.dat"), crlf({"大人 1.0"}));
  EXPECT_EQ(get("EDITOR.DAT"), crlf({"vi"}));
  // A plan the kitchen deleted must stay deleted and not be put back as a missing file.
  EXPECT_FALSE(exists("KONDATE\\HS261001.KDT"));
  EXPECT_EQ(get("CHUMON.DAT"), orders);
}

}  // namespace
