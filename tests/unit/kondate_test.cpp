#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/uchiwake.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kill.h"
#include "tests/support/kitchen.h"
#include "tests/support/opens.h"
#include "tests/support/snapshot.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

using pc::test::screen_has;
using pc::test::TestHost;

class Plans : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    mname(25, 50);  // every nutrient keeps half in a "*" dish
    numbered_foods(500);  // food n has n as its first nutrient
    kondatename = "HA950215";
  }
  // The plan of one dish: [主菜]12,ハンバーグ with foods 123 (80 g) and 456 (5 g).
  static void hamburg_plan(const char* header = "[主菜]12,ハンバーグ") {
    hyo = WorkTable{};
    hyo.shokuhinbangomax = 3;
    hyo.shokuhinbango[0] = 0;
    hyo.shokuhinbairitu[0] = 100;
    hyo.shokuhinname[0] = header;
    hyo.shokuhinbango[1] = 123;
    hyo.shokuhinbairitu[1] = 80;
    hyo.shokuhinbango[2] = 456;
    hyo.shokuhinbairitu[2] = 5;
    const int16_t counts[kUchiwakeMax] = {10, 20, 0, 0, 0, 0};
    std::copy(counts, counts + kUchiwakeMax, uchiwakesu);
    sonmoload(sonmo, 0);
    row_from_food(1, 123);
    row_from_food(2, 456);
  }
  static std::string plan(const char* extension) { return get(std::string("KONDATE\\HA950215") + extension); }
};

TEST_F(Plans, APlanIsStoredAsItsFourFiles) {
  TestHost host;
  exsonmoload();
  hamburg_plan();
  Ryo r;
  r.total();
  ASSERT_TRUE(r.kondate_save());  // KONDATE\ made on the way
  EXPECT_EQ(plan(".KDT"), crlf({"0000[主菜]12,ハンバーグ", "0123", "0456"}));
  EXPECT_EQ(plan(".BAI"), crlf({"1.000000", "0.800000", "0.050000"}));
  EXPECT_EQ(plan(".NIN"), crlf({"10", "20", "0", "0", "0", "0"}));
  std::vector<std::string> sums;
  for (int j = 0; j < 25; ++j) {
    char text[32];
    std::snprintf(text, sizeof text, "%lf", static_cast<double>(hyo.element[3][j]));
    sums.push_back(text);
  }
  EXPECT_EQ(sums[0], "121.200005");  // 123 x 0.8 + 456 x 0.05 in single precision
  EXPECT_EQ(plan(".CMR"), crlf(sums));
}

TEST_F(Plans, APlanReadsBackWithItsDishesLosses) {
  TestHost host;
  exsonmoload();
  hamburg_plan("[主菜]12,*煮込みハンバーグ");
  Ryo r;
  ASSERT_TRUE(r.kondate_save());
  hyo = WorkTable{};
  std::fill(uchiwakesu, uchiwakesu + kUchiwakeMax, int16_t{9});
  ASSERT_EQ(r.load_kondate(), Loaded::Ok);
  EXPECT_EQ(hyo.shokuhinbangomax, 3);
  EXPECT_STREQ(hyo.shokuhinname[0].c_str(), "[主菜]12,*煮込みハンバーグ");
  EXPECT_EQ(hyo.shokuhinbango[1], 123);
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[1], 80.0f);
  EXPECT_FLOAT_EQ(hyo.element[1][0], 61.5f);  // half of 123 kept in a "*" dish
  EXPECT_FLOAT_EQ(hyo.element[0][0], 0.0f);
  EXPECT_EQ(uchiwakesu[1], 20);
  EXPECT_EQ(uchiwakesu[2], 0);
}

// Opening a plan reads each of its files once, and the food table once for all its rows.
TEST_F(Plans, APlanOpensEachOfItsFilesOnce) {
  TestHost host;
  exsonmoload();
  hamburg_plan();
  Ryo r;
  ASSERT_TRUE(r.kondate_save());
  OpenCounter data("data");
  OpenCounter kondate("data/KONDATE");
  ASSERT_EQ(r.load_kondate(), Loaded::Ok);
  EXPECT_EQ(data.take()["FTABLE25.DAT"], 1);
  const std::map<std::string, int> expected = {{"HA950215.BAI", 1}, {"HA950215.KDT", 1}, {"HA950215.NIN", 1}};
  EXPECT_EQ(kondate.take(), expected);
  EXPECT_FLOAT_EQ(hyo.element[2][0], 456.0f);  // food 456 read from the table opened once
}

// Files written by hand or left by a failure: what each row and count becomes.
TEST_F(Plans, HostilePlanFiles) {
  folder("KONDATE");
  const std::string long_line = "0001" + std::string(100, 'x');
  const struct {
    const char* name;
    std::string kdt, bai, nin;
    int rows;
    std::vector<int> numbers;
    std::vector<float> grams;
    std::vector<int> counts;
  } cases[] = {
      {"a header alone", crlf({"0000"}), crlf({"1.0"}), crlf({"1"}), 1, {0}, {100}, {1, 0}},
      {"foods above the first header take no losses", crlf({"0001", "0000[a]*b", "0001"}),
       crlf({"1.0", "1.0", "1.0"}), crlf({"1", "2", "3", "4", "5", "6"}), 3, {1, 0, 1}, {100, 100, 100}, {1, 2}},
      {"a long line is one row", crlf({long_line, "0002"}), crlf({"0.1", "0.2"}), crlf({"5"}), 2, {1, 2}, {10, 20},
       {5, 0}},
      {"fewer quantities than rows", crlf({"0001", "0002", "0003"}), crlf({"0.5"}), crlf({"1", "2"}), 3, {1, 2, 3},
       {50, 0, 0}, {1, 2}},
      {"a number of 0 or less is a header", crlf({"-001x", "0002"}), crlf({"1", "1"}), crlf({"1"}), 2, {-1, 2},
       {100, 100}, {1, 0}},
      {"a food beyond the last", crlf({"9999"}), crlf({"1"}), crlf({"1"}), 1, {9999}, {100}, {1, 0}},
  };
  for (const auto& c : cases) {
    TestHost host;
    exsonmoload();
    put("KONDATE\\HA950215.KDT", c.kdt);
    put("KONDATE\\HA950215.BAI", c.bai);
    put("KONDATE\\HA950215.NIN", c.nin);
    hyo = WorkTable{};
    hyo.shokuhinbairitu[2] = 77;  // what the plan opened before left
    Ryo r;
    ASSERT_EQ(r.load_kondate(), Loaded::Ok) << c.name;
    ASSERT_EQ(hyo.shokuhinbangomax, c.rows) << c.name;
    for (int i = 0; i < c.rows; ++i) {
      EXPECT_EQ(hyo.shokuhinbango[i], c.numbers[static_cast<size_t>(i)]) << c.name << " row " << i;
      EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[i], c.grams[static_cast<size_t>(i)]) << c.name << " row " << i;
    }
    EXPECT_EQ(uchiwakesu[0], c.counts[0]) << c.name;
    EXPECT_EQ(uchiwakesu[1], c.counts[1]) << c.name;
  }
  EXPECT_FLOAT_EQ(hyo.element[0][0], 0.0f);  // food 9999 is no food: zeros
  EXPECT_TRUE(hyo.shokuhinname[0].empty());
}

// A food table that ends before the names do: the foods it holds whole are read, those
// beyond or cut by its end are zeros, and none is a food not read.
TEST_F(Plans, AFoodTheTableEndsBeforeIsZeros) {
  TestHost host;
  exsonmoload();
  folder("KONDATE");
  put("KONDATE\\HA950215.KDT", crlf({"0123", "0200", "0201", "0300", "0501"}));
  put("KONDATE\\HA950215.BAI", crlf({"1", "1", "1", "1", "1"}));
  put("KONDATE\\HA950215.NIN", crlf({"1"}));
  const std::string table = get("FTABLE25.DAT");
  for (const long end : {element_offset(201), element_offset(201) + 50}) {  // after food 200, inside food 201
    put("FTABLE25.DAT", table.substr(0, static_cast<size_t>(end)));
    Ryo r;
    ASSERT_EQ(r.load_kondate(), Loaded::Ok);
    const struct {
      float first;
      bool unread;
    } rows[] = {{123, false}, {200, false}, {0, false}, {0, false}, {0, true}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(hyo.element[i][0], rows[i].first) << "row " << i << ", table of " << end << " bytes";
      EXPECT_EQ(hyo.unread[i], rows[i].unread) << "row " << i << ", table of " << end << " bytes";
    }
  }
}

TEST_F(Plans, AFoodAboveTheFirstHeaderTakesNoLossesAndOneBelowDoes) {
  TestHost host;
  exsonmoload();
  folder("KONDATE");
  put("KONDATE\\HA950215.KDT", crlf({"0100", "0000[a]*b", "0100"}));
  put("KONDATE\\HA950215.BAI", crlf({"1", "1", "1"}));
  put("KONDATE\\HA950215.NIN", crlf({"1"}));
  Ryo r;
  ASSERT_EQ(r.load_kondate(), Loaded::Ok);
  EXPECT_FLOAT_EQ(hyo.element[0][0], 100.0f);
  EXPECT_FLOAT_EQ(hyo.element[2][0], 50.0f);
}

TEST_F(Plans, APlanThatCannotBeReadLeavesTheTableAsItWas) {
  folder("KONDATE");
  std::vector<std::string> sixty(60, "0001");
  const struct {
    const char* name;
    std::string kdt, bai, nin;  // empty: no file
    Loaded loaded;
    const char8_t* message;
  } cases[] = {
      {"no .KDT", "", crlf({"1"}), crlf({"1"}), Loaded::Missing, u8"data\\KONDATE\\HA950215.KDTがありません"},
      {"no .BAI", crlf({"0001"}), "", crlf({"1"}), Loaded::Missing, u8"data\\KONDATE\\HA950215.BAIがありません"},
      {"no .NIN", crlf({"0001"}), crlf({"1"}), "", Loaded::Missing, u8"data\\KONDATE\\HA950215.NINがありません"},
      {"60 rows", crlf(sixty), crlf({"1"}), crlf({"1"}), Loaded::TooLong, u8"data\\KONDATE\\HA950215.KDTは59行までです"},
      {"60 quantities", crlf({"0001"}), crlf(std::vector<std::string>(60, "1")), crlf({"1"}), Loaded::TooLong,
       u8"data\\KONDATE\\HA950215.BAIは59行までです"},
  };
  for (const auto& c : cases) {
    TestHost host;
    for (const char* ext : {".KDT", ".BAI", ".NIN"}) std::filesystem::remove(pc::host_path(std::string("data\\KONDATE\\HA950215") + ext));
    if (!c.kdt.empty()) put("KONDATE\\HA950215.KDT", c.kdt);
    if (!c.bai.empty()) put("KONDATE\\HA950215.BAI", c.bai);
    if (!c.nin.empty()) put("KONDATE\\HA950215.NIN", c.nin);
    hamburg_plan();
    Ryo r;
    EXPECT_EQ(r.load_kondate(), c.loaded) << c.name;
    EXPECT_EQ(hyo.shokuhinbangomax, 3) << c.name;
    EXPECT_EQ(hyo.shokuhinbango[1], 123) << c.name;
    EXPECT_EQ(uchiwakesu[1], 20) << c.name;
    EXPECT_TRUE(screen_has(c.message)) << c.name;
  }
}

TEST_F(Plans, APlanThatCannotBeWrittenLeavesTheOldPlanWhole) {
  TestHost host;
  hamburg_plan();
  Ryo r;
  ASSERT_TRUE(r.kondate_save());
  const std::string kdt = plan(".KDT");
  const std::string bai = plan(".BAI");
  hyo.shokuhinbairitu[1] = 40;
  hyo.shokuhinbango[2] = 7;
  {
    DiskFull disk(30);
    EXPECT_FALSE(r.kondate_save());
  }
  EXPECT_EQ(plan(".KDT"), kdt);
  EXPECT_EQ(plan(".BAI"), bai);
  EXPECT_TRUE(screen_has(u8"data\\KONDATE\\HA950215.KDTに書き込めません"));
}

// Killed at any step of its save, a plan is the old one or the new one once the next
// program has started: never new rows beside old quantities.
TEST_F(Plans, AKilledSaveLeavesTheOldPlanOrTheNew) {
  TestHost host;
  hamburg_plan();
  Ryo r;
  r.total();
  ASSERT_TRUE(r.kondate_save());
  const auto before = data_files();
  hyo.shokuhinbango[1] = 456;  // the rows shift: a new first food
  hyo.shokuhinbairitu[2] = 40;
  uchiwakesu[0] = 30;
  r.total();
  const auto save = [] { Ryo().kondate_save(); };
  const int steps = kill_test::steps_of(save);
  const auto after = data_files();
  ASSERT_EQ(steps, 4 + 1 + 4);
  for (int k = 1; k <= steps; ++k) {
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, save), kill_test::kKilled) << k;
    kill_test::next_start("data\\");
    EXPECT_TRUE(data_files() == (k <= 4 ? before : after)) << "killed at step " << k;
  }
}

// Rows whose foods could not be read hold no values: a plan of them would be saved with
// sums of zeros, so nothing is written and the reason is said.
TEST_F(Plans, APlanWhoseFoodsWereNotReadIsNotSaved) {
  const struct {
    const char* removed;  // before the rows are read
    int food;
    const char8_t* said;
  } cases[] = {{"FTABLE25.DAT", 123, u8"data\\FTABLE25.DATがないので保存できません"},
               {"FNAME40.DAT", 123, u8"data\\FNAME40.DATがないので保存できません"},
               {nullptr, 501, u8"食品番号501の値が読めないので保存できません"}};
  for (const auto& c : cases) {
    Kitchen::TearDown();
    Kitchen::SetUp();
    mname(25, 50);
    numbered_foods(500);
    TestHost host;
    if (c.removed != nullptr) std::filesystem::remove(pc::host_path(std::string("data\\") + c.removed));
    hamburg_plan();
    hyo.shokuhinbango[2] = static_cast<int16_t>(c.food);
    row_from_food(2, c.food);
    const auto before = data_files();
    EXPECT_FALSE(Ryo().kondate_save()) << c.food;
    EXPECT_EQ(data_files(), before) << c.food;
    EXPECT_TRUE(screen_has(c.said)) << pc::test::u8(c.said);
  }
}

// Numbers the files cannot mean: a quantity that is no number is none, even on a dish
// header row, and a count of more diners than a count holds is said when the plan opens.
TEST_F(Plans, NumbersThePlanFilesCannotMeanAreZero) {
  TestHost host;
  folder("KONDATE");
  put("KONDATE\\HA950215.KDT", crlf({"0000[主菜]12,ハンバーグ", "0123"}));
  put("KONDATE\\HA950215.BAI", crlf({"nan", "inf"}));
  put("KONDATE\\HA950215.NIN", crlf({"10", "70000", "0", "0", "0", "0"}));
  Ryo r;
  ASSERT_EQ(r.load_kondate(), Loaded::Ok);
  EXPECT_EQ(hyo.shokuhinbairitu[0], 0.0f);
  EXPECT_EQ(hyo.shokuhinbairitu[1], 0.0f);
  EXPECT_EQ(uchiwakesu[1], 0);
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(pc::test::u8(u8"data\\KONDATE\\HA950215.NINの2行目は人数になりません(32767人まで)。0人とします")),
            std::string::npos);
}

TEST_F(Plans, AHeaderOfThirtySixBytesIsOneLineOfForty) {
  TestHost host;
  hamburg_plan("[主菜]12,とても長い名前のハンバーグ!");
  ASSERT_EQ(hyo.shokuhinname[0].size(), 36u);
  Ryo r;
  ASSERT_TRUE(r.kondate_save());
  const std::string kdt = plan(".KDT");
  EXPECT_EQ(kdt.find("\r\n"), 40u);
}

TEST_F(Plans, ANameThatLeavesTheDirectoryIsNotSaved) {
  TestHost host;
  hamburg_plan();
  kondatename = "..\\..\\x";
  Ryo r;
  EXPECT_FALSE(r.kondate_save());
  EXPECT_FALSE(exists("KONDATE"));
}

}  // namespace
