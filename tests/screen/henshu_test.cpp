#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sjis.h"
#include "tests/support/opens.h"
#include "tests/support/ryori_kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_has;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class PlanEditor : public RyoriKitchen {
 protected:
  void SetUp() override {
    RyoriKitchen::SetUp();
    dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
    dish("主菜", 1, {{10, 100}, {11, 50}, {12, 20}});
    dish("主菜", 2, {{13, 80}});
    dish_list("汁物", {"1,みそ汁"});
    dish("汁物", 1, {{20, 100}, {21, 10}, {22, 10}, {23, 150}});
  }

  // A loaded plan AG950215 of these foods and grams, 10 and 20 diners.
  static void table(const std::vector<RyoriKitchen::Row>& rows) {
    hyo = WorkTable{};
    sonmoload(sonmo, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int r = static_cast<int>(i);
      hyo.shokuhinbango[r] = static_cast<int16_t>(rows[i].food);
      hyo.shokuhinbairitu[r] = static_cast<float>(rows[i].grams);
      row_from_food(r, rows[i].food);
    }
    hyo.shokuhinbangomax = static_cast<int16_t>(rows.size());
    kondatename = "AG950215";
    zorvyoubi(yy, mm, dd, you, kondatename);
    uchiwakesu[0] = 10;
    uchiwakesu[1] = 20;
  }

  // Runs the editor in the mode on what the host's keys bring; the editor's result, or
  // 0 when the keys ran out first.
  static int edit(int mode, int* nameflag = nullptr) {
    int flag = 0;
    int result = 0;
    const pc::test::RunResult run = pc::test::run([&] { result = Ryo().kondate_tese(flag, mode); });
    EXPECT_FALSE(run.ended);
    if (nameflag != nullptr) *nameflag = flag;
    return run.dry ? 0 : result;
  }

  static std::vector<float> grams() {
    std::vector<float> g;
    for (int i = 0; i < hyo.shokuhinbangomax; ++i) g.push_back(hyo.shokuhinbairitu[i]);
    return g;
  }
  static float total_energy() { return hyo.element[hyo.shokuhinbangomax][0]; }

  static std::vector<RyoriKitchen::Row> foods_1_to(int n) {
    std::vector<RyoriKitchen::Row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({i % 30 + 1, 100});
    return rows;
  }
};

TEST_F(PlanEditor, TheEntryTextRunsOnFromRowToRow) {
  const struct {
    const char* name;
    Keys keys;
    std::vector<float> grams;
  } cases[] = {
      {"75 then 5 below", Keys().text("75").key(Key::Down).text("5"), {75, 755, 10}},
      {"six digits", Keys().text("123456"), {6, 10, 10}},
      {"minus empties", Keys().text("12-"), {0, 10, 10}},
      {"minus then five", Keys().text("12-5"), {5, 10, 10}},
      {"decimals", Keys().text("1.5"), {1.5f, 10, 10}},
      {"shown only on the TOTAL row", Keys().key(Key::Down, 3).text("9"), {10, 10, 10}},
  };
  for (const auto& c : cases) {
    TestHost host(c.keys);
    host.feed(Keys().text("\r"));
    start(host);
    table({{1, 10}, {2, 10}, {3, 10}});
    EXPECT_EQ(edit(2), -2) << c.name;
    EXPECT_EQ(grams(), c.grams) << c.name;
    EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[3], 100) << c.name;
  }
}

TEST_F(PlanEditor, InsAtTheTotalRowAppendsAndCarriesTheTotalsAlong) {
  TestHost host(Keys().key(Key::Down, 2).key(Key::Ins).text("3\r").key(Key::Esc).text("\033"));
  start(host);
  table({{1, 100}, {2, 100}});
  EXPECT_EQ(edit(2), -1);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(grams(), (std::vector<float>{100, 100, 100}));
  EXPECT_FLOAT_EQ(total_energy(), 3);  // the sums of the start, until Space
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[3], 100);
}

TEST_F(PlanEditor, InsertedFoodsGoBelowEachOtherWithTheLossesOfTheirDish) {
  TestHost host(Keys().key(Key::Down).key(Key::Ins).text("3\r4\r").key(Key::Esc).text("\r"));
  start(host);
  table({{1, 100}, {2, 100}});
  hyo.shokuhinbango[0] = 0;  // row 0 is the header of a dish that loses half
  hyo.shokuhinname[0] = "[主菜]1,ハンバーグ*";
  Ryo().elementclr(0);
  EXPECT_EQ(edit(2), -2);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{0, 3, 4, 2}));
  EXPECT_FLOAT_EQ(hyo.element[1][0], 1.5f);
  EXPECT_FLOAT_EQ(hyo.element[2][0], 2.0f);
  EXPECT_FLOAT_EQ(hyo.element[3][0], 2.0f);  // a row read before keeps its values
  EXPECT_FLOAT_EQ(total_energy(), 5.5f);     // Return made the totals
}

TEST_F(PlanEditor, DelOnTheTotalRowRemovesTheLastRowAndTheCursorStays) {
  TestHost host(Keys().key(Key::Down, 3).key(Key::Del).key(Key::Del).text("7\r"));
  start(host);
  table({{1, 10}, {2, 10}, {3, 10}});
  EXPECT_EQ(edit(2), -2);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{1}));
  EXPECT_EQ(grams(), (std::vector<float>{10}));  // the 7 went to the TOTAL row
  TestHost middle(Keys().key(Key::Down).key(Key::Del).text("5\r"));
  start(middle);
  table({{1, 10}, {2, 10}, {3, 10}});
  EXPECT_EQ(edit(2), -2);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{1, 3}));
  EXPECT_EQ(grams(), (std::vector<float>{10, 5}));
}

TEST_F(PlanEditor, ANewPlanIsNotSavedWithoutItsNameAndDiners) {
  const struct {
    const char* name;
    bool breakdown;
    int16_t diners;
    const char* plan;
    bool name_reminder;
    bool diners_reminder;
  } cases[] = {
      {"neither", true, 0, "", true, true},
      {"no name", true, 10, "", true, false},
      {"no diners", true, 0, "AG950215", false, true},
      {"both", true, 10, "AG950215", false, false},
      {"no categories", false, 0, "AG950215", false, false},
  };
  for (const auto& c : cases) {
    if (!c.breakdown) {
      std::filesystem::remove(pc::host_path("data\\内訳.dat"));
      ukomokumax = 0;  // a kitchen that never had the file
    }
    TestHost host(Keys().text("\r"));
    start(host);
    hyo = WorkTable{};
    uchiwakesu[0] = c.diners;
    kondatename = c.plan;
    const bool saved = !c.name_reminder && !c.diners_reminder;
    EXPECT_EQ(edit(1), saved ? -2 : 0) << c.name;
    EXPECT_EQ(paused_on(host, u8"TABｷｰで献立名を入力して下さい"), c.name_reminder) << c.name;
    EXPECT_EQ(paused_on(host, u8"f2ｷｰで人数を入力してください"), c.diners_reminder) << c.name;
  }
}

// Return on a plan shows for 2 seconds the diners its allergens concern, one a line and
// the rest counted, and saves as before; a diner of a category the plan serves nobody of is
// not concerned.
TEST_F(PlanEditor, ReturnShowsTheDinersThePlansAllergensConcern) {
  namespace fs = std::filesystem;
  put("ALLERGEN.DAT", pc::utf8_to_sjis(u8(u8"10 推定 卵 乳\r\n13 確認 さば\r\n")));
  const std::string diners = pc::utf8_to_sjis(u8(u8"A-01 小学生 卵 除去\r\nB-02 教職員 乳 卵 代替\r\n"
                                                  u8"C-03 小学生 さば 除去\r\nD-04 幼児 卵 弁当持参\r\n"));
  const fs::path file = pc::host_path("data\\ALLERGY.DAT");
  const struct {
    const char* what;
    bool file;
    bool private_file;
    int16_t staff;
    std::vector<std::u8string> lines;
  } cases[] = {
      {"three concerned", true, true, 20, {u8"A-01 小学生 卵 除去", u8"…ほか2名"}},
      {"no staff served", true, true, 0, {u8"A-01 小学生 卵 除去", u8"D-04 幼児 卵 弁当持参"}},
      {"no diners file", false, true, 20, {}},
      {"others may read it", true, false, 20,
       {u8"data\\ALLERGY.DATはほかの利用者も読めます。chmod o-rwx で直してください"}},
  };
  for (const auto& c : cases) {
    fs::remove(file);
    if (c.file) {
      put("ALLERGY.DAT", diners);
      if (c.private_file) fs::permissions(file, fs::perms::others_all, fs::perm_options::remove);
    }
    TestHost host(Keys().text("\r"));
    start(host);
    table({{10, 100}, {11, 50}});
    uchiwakesu[1] = c.staff;
    EXPECT_EQ(edit(2), -2) << c.what << ": saved as before";
    EXPECT_EQ(host.pauses, c.lines.empty() ? std::vector<int>{} : std::vector<int>{2}) << c.what;
    for (const std::u8string& line : c.lines) EXPECT_TRUE(paused_on(host, line)) << c.what << " " << u8(line);
  }
  fs::permissions(file, fs::perms::others_all, fs::perm_options::remove);
  TestHost dish(Keys().text("\r"));
  start(dish);
  table({{10, 100}});
  edit(0);
  EXPECT_TRUE(dish.pauses.empty()) << "a dish is saved without the box";
}

TEST_F(PlanEditor, ThePageFollowsTheCursorAndTheColumnsMoveBySix) {
  const struct {
    const char* name;
    Keys keys;
    int x, y;
    std::u8string cells;
  } cases[] = {
      {"row 23 heads page 2", Keys().key(Key::Down, 22), 1, 2, u8"  23 食品23 "},
      {"the TOTAL row ends page 2", Keys().key(Key::Down, 22), 1, 10, u8"======= 合  "},
      {"up goes back to page 1", Keys().key(Key::Down, 22).key(Key::Up), 1, 23, u8"  22 食品22 "},
      {"right shows nutrients 7-12", Keys().key(Key::Right), 44, 1, u8"   N7    N8 "},
      {"the last columns are blank", Keys().key(Key::Right, 5), 44, 1, u8"  N25       "},
      {"left goes back by six", Keys().key(Key::Right, 4).key(Key::Left), 44, 1, u8"  N19   N20 "},
  };
  for (const auto& c : cases) {
    TestHost host(c.keys);
    start(host);
    table(foods_1_to(30));
    EXPECT_EQ(edit(2), 0) << c.name;
    EXPECT_EQ(screen_cells(c.x, c.y, 12), u8(c.cells)) << c.name;
  }
}

TEST_F(PlanEditor, ReadDishesComeWithTheirHeadersAndLosses) {
  // Group 2, its first dish; group 3, its dish; leave both choices.
  TestHost host(Keys().key(Key::F1).text("2\r\r\0333\r\r\033\033\r"));
  start(host);
  hyo = WorkTable{};
  kondatename = "AG950215";
  uchiwakesu[0] = 10;
  EXPECT_EQ(edit(1), -2);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{0, 10, 11, 12, 0, 20, 21, 22, 23}));
  EXPECT_EQ(std::string(hyo.shokuhinname[0]), "[主菜]1,ハンバーグ*");
  EXPECT_EQ(std::string(hyo.shokuhinname[4]), "[汁物]1,みそ汁");
  EXPECT_EQ(grams(), (std::vector<float>{0, 100, 50, 20, 0, 100, 10, 10, 150}));
  EXPECT_FLOAT_EQ(hyo.element[1][0], 5);   // half of food 10 stays in a "*" dish
  EXPECT_FLOAT_EQ(hyo.element[5][0], 20);  // all of food 20 in the soup
}

TEST_F(PlanEditor, ReadingDishesCarriesTheTotalRowBehindThem) {
  TestHost host(Keys().text(" ").key(Key::F1).text("2\r2\r\033\033\033"));
  start(host);
  table({{1, 100}, {2, 100}});
  EXPECT_EQ(edit(2), -1);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{1, 2, 0, 13}));
  EXPECT_EQ(std::string(hyo.shokuhinname[2]), "[主菜]2,焼き魚");
  EXPECT_FLOAT_EQ(total_energy(), 3);  // the sums of the last Space
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[4], 100);
}

TEST_F(PlanEditor, FiftyNineRowsTakeNoDishAndThePlanStaysEditableAndSavable) {
  TestHost host(Keys().key(Key::F1).text("2\r\r\033\0335\r"));
  start(host);
  table(foods_1_to(59));
  EXPECT_EQ(edit(2), -2);
  EXPECT_TRUE(paused_on(host, u8"   60以内の食品数にしてください"));
  EXPECT_EQ(hyo.shokuhinbangomax, 59);
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[0], 5);
  EXPECT_TRUE(Ryo().kondate_save());
  EXPECT_EQ(lines_of("KONDATE\\AG950215.KDT").size(), 59u);
}

TEST_F(PlanEditor, ADishThatCannotBeReadAddsNothingAndEndsTheReading) {
  std::filesystem::remove(pc::host_path("data\\主菜\\2.BAI"));
  TestHost host(Keys().key(Key::F1).text("3\r\r\0332\r2\r\r\033\033\033"));
  start(host);
  hyo = WorkTable{};
  EXPECT_EQ(edit(1), -1);
  EXPECT_EQ(foods_in_table(), (std::vector<int>{0, 20, 21, 22, 23}));  // the soup; not the fish, nor what follows
  EXPECT_TRUE(paused_on(host, u8"data\\主菜\\2.BAIはありません."));
}

TEST_F(PlanEditor, DinersAreCountedPerCategoryAndConverted) {
  TestHost host(Keys().key(Key::F2).text("10").key(Key::Down).text("20\r"));
  start(host);
  table({{1, 100}});
  uchiwakesu[0] = uchiwakesu[1] = 0;
  EXPECT_EQ(edit(2), 0);
  EXPECT_EQ(uchiwakesu[0], 10);
  EXPECT_EQ(uchiwakesu[1], 20);
  EXPECT_FLOAT_EQ(ninzu, 20);
  EXPECT_EQ(orgninzu, 30);
  EXPECT_TRUE(screen_has(u8"献立編集[AG950215]  給食人数:  20  1995/ 2/15(水)の献立"));
  // Below zero counts nothing; ESC keeps what was typed.
  host.feed(Keys().key(Key::F2).key(Key::Down).text("-5\033"));
  EXPECT_EQ(edit(2), 0);
  EXPECT_EQ(uchiwakesu[1], 0);
  EXPECT_TRUE(screen_has(u8"給食人数:  10 "));
}

TEST_F(PlanEditor, DinersWithoutTheBreakdownTableSaySo) {
  std::filesystem::remove(pc::host_path("data\\内訳.dat"));
  TestHost host(Keys().key(Key::F2).text("\r"));
  start(host);
  table({{1, 100}});
  EXPECT_EQ(edit(2), -2);
  EXPECT_TRUE(paused_on(host, u8"data\\内訳.datがあ"));
  EXPECT_EQ(uchiwakesu[0], 10);
}

TEST_F(PlanEditor, NoFoodNumberedBeyond9999GoesIntoAPlan) {
  numbered_foods(10000);
  TestHost host(Keys().key(Key::Ins).text("10000\r").key(Key::Esc).text("\r"));
  start(host);
  table({{1, 100}});
  EXPECT_EQ(edit(2), -2);
  EXPECT_TRUE(paused_on(host, u8"食品番号10000は料理･献立に使えません"));
  EXPECT_EQ(foods_in_table(), (std::vector<int>{1}));
}

TEST_F(PlanEditor, MissingFoodFilesAreSaidAndEditingGoesOn) {
  const struct {
    const char* file;
    std::u8string message;
  } cases[] = {{"FNAME40.DAT", u8"data\\FNAME40.DATがありません"}, {"FTABLE25.DAT", u8"ftable.datがありません"}};
  for (const auto& c : cases) {
    const std::string bytes = get(c.file);
    std::filesystem::remove(pc::host_path(std::string("data\\") + c.file));
    for (Key k : {Key::Ins, Key::F1}) {
      TestHost host(Keys().key(k).text("\r"));
      start(host);
      table({{1, 100}});
      EXPECT_EQ(edit(2), -2) << c.file;
      EXPECT_TRUE(paused_on(host, c.message)) << c.file;
      EXPECT_EQ(foods_in_table(), (std::vector<int>{1})) << c.file;
    }
    put(c.file, bytes);
  }
}

TEST_F(PlanEditor, AMissingNameFileIsSaidOncePerPage) {
  TestHost host(Keys().text(" "));
  start(host);
  table(foods_1_to(5));
  std::filesystem::remove(pc::host_path("data\\FNAME40.DAT"));
  EXPECT_EQ(edit(2), 0);
  EXPECT_EQ(host.pauses, (std::vector<int>{2, 2}));  // the first page, and again after Space
}

// What the pages keep of the name file and the order master is read again once another
// program has written them while the editor waited for a key. The files are old at the
// start, as a kitchen's are, so that nothing but their change makes them read again.
TEST_F(PlanEditor, APageShowsTheNamesAndOrdersWrittenWhileItWaited) {
  const struct {
    const char* name;
    Keys keys;
    int food;  // the first row of the page the keys show
  } cases[] = {
      {"Space", Keys().text(" "), 1},
      {"a page flip", Keys().key(Key::Down, 22), 23},
  };
  for (const auto& c : cases) {
    chumon(std::vector<Chu>(30));
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* file : {"FNAME40.DAT", "CHUMON.DAT"}) {
      std::filesystem::last_write_time(pc::host_path(std::string("data\\") + file), an_hour_ago);
    }
    TestHost host(c.keys);
    bool written = false;
    host.on_key_wait = [&] {
      if (std::exchange(written, true)) return;
      std::string names = get("FNAME40.DAT");
      names.replace(static_cast<size_t>(c.food - 1) * kNameLine, 4, "新名");
      put("FNAME40.DAT", names);
      Chu order;
      set_chu_text(order.keta, "5.1");
      set_chu_text(order.tani, "kg");
      std::vector<Chu> records(30);
      records[static_cast<size_t>(c.food - 1)] = order;
      chumon(records);
    };
    start(host);
    table(foods_1_to(30));
    EXPECT_EQ(edit(2), 0) << c.name;
    const std::string row = screen_line(2);
    EXPECT_NE(row.find(u8(u8"新名") + std::to_string(c.food)), std::string::npos) << c.name << ": " << row;
    EXPECT_NE(row.find("kg"), std::string::npos) << c.name << ": " << row;
  }
}

// The bytes this process has read so far, as the kernel counts them.
long bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string field;
  long bytes = 0;
  while (io >> field >> bytes && field != "rchar:") {
  }
  return bytes;
}

// A page reads the name lines and order records of its own rows, each with a seek and a
// read, when it first shows them: opening a plan reads little of a kitchen's big files,
// the next page reads when it is shown, and a page shown again reads nothing while the
// files keep their stamps.
TEST_F(PlanEditor, APageReadsTheRecordsOfItsRowsWhenItFirstShowsThem) {
  constexpr int kFoods = 2500;
  numbered_foods(kFoods);
  chumon(std::vector<Chu>(kFoods));
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* file : {"FNAME40.DAT", "CHUMON.DAT"}) {
    std::filesystem::last_write_time(pc::host_path(std::string("data\\") + file), an_hour_ago);
  }
  TestHost host(Keys().key(Key::Down, 22).key(Key::Up).text(" "));
  OpenCounter reads("data", IN_OPEN | IN_ACCESS);
  std::vector<std::string> read_at_waits;  // at each key wait, the files read since the last
  long at_start = 0;
  long first_page = -1;
  host.on_key_wait = [&] {
    if (first_page < 0) first_page = bytes_read() - at_start;
    const std::map<std::string, int> opens = reads.take();
    std::string read;
    for (const char* file : {"FNAME40.DAT", "CHUMON.DAT"}) read += opens.contains(file) ? "R" : "-";
    read_at_waits.push_back(read);
  };
  start(host);
  std::vector<RyoriKitchen::Row> rows = foods_1_to(22);
  for (int food = 1001; food <= 1008; ++food) rows.push_back({food, 100});  // far beyond the first page's
  table(rows);
  reads.take();
  at_start = bytes_read();
  EXPECT_EQ(edit(2), 0);
  std::vector<std::string> expected(25, "--");
  expected[0] = "RR";   // the first page
  expected[22] = "RR";  // the second page, at the 22nd Down
  EXPECT_EQ(read_at_waits, expected);
  EXPECT_LT(first_page, kFoods * static_cast<long>(kNameLine) / 10);
}

// Space draws the page over what the keys left on it; every cell and the cursor are then
// what the page drawn afresh in the cleared window gives (Right and Left draw it so).
TEST_F(PlanEditor, SpaceLeavesEveryCellAsAFreshPageDoes) {
  const struct {
    const char* name;
    Keys keys;
  } cases[] = {
      {"nothing changed", Keys()},
      {"the cursor gone over a dish header", Keys().key(Key::Down, 2)},
      {"a digit on the TOTAL row", Keys().key(Key::Down, 30).text("7")},
      {"a digit on a food row", Keys().key(Key::Down, 2).text("5")},
      {"the second page", Keys().key(Key::Down, 22)},
      {"the next nutrients", Keys().key(Key::Right)},
      {"the diners counted anew", Keys().key(Key::F2).text("50\r")},
  };
  struct Shown {
    pc::Screen screen;
    int x = 0, y = 0;
  };
  const auto shown_after = [](const Keys& keys) {
    TestHost host(keys);
    Shown shown;
    host.on_key_wait = [&] { shown = {pc::screen(), pc::console().x(), pc::console().y()}; };
    start(host);
    table(foods_1_to(30));
    hyo.shokuhinbango[1] = 0;
    hyo.shokuhinname[1] = "[主菜]1,ハンバーグとポテトサラダ*";  // under the cursor's mark
    Ryo().elementclr(1);
    edit(2);
    return shown;
  };
  for (const auto& c : cases) {
    const Shown space = shown_after(Keys(c.keys).text(" "));
    const Shown fresh = shown_after(Keys(c.keys).text(" ").key(Key::Right).key(Key::Left));
    for (int y = 0; y < pc::kLines; ++y) {
      for (int x = 0; x < pc::kColumns; ++x) {
        ASSERT_EQ(space.screen.at(x, y), fresh.screen.at(x, y)) << c.name << ": the cell at " << x << "," << y;
      }
    }
    EXPECT_EQ(space.x, fresh.x) << c.name;
    EXPECT_EQ(space.y, fresh.y) << c.name;
  }
}

TEST_F(PlanEditor, TabNamesThePlanAndRefusesANameThatLeadsOut) {
  TestHost host(Keys().text("\t..\\X\r").text("AH950301"));  // a full field takes the name
  start(host);
  table({{1, 100}});
  int flag = 0;
  EXPECT_EQ(edit(2, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::string(kondatename), "AH950301");
  EXPECT_EQ(yy, 1995);
  EXPECT_EQ(mm, 3);
  EXPECT_EQ(dd, 1);
  EXPECT_TRUE(paused_on(host, u8"..\\Xは名前に使えません"));
  EXPECT_TRUE(screen_has(u8"献立編集[AH950301]  給食人数:  20  1995/ 3/ 1(水)の献立"));
}

TEST_F(PlanEditor, TheSheetShowsTheRowsAsTheyStand) {
  TestHost host(Keys().key(Key::Down).text("50").key(Key::F3).text("\033"));
  start(host);
  maketoday(host.clock);
  table({{0, 0}, {1, 100}, {2, 100}});
  hyo.shokuhinname[0] = "[主菜]2,焼き魚";
  std::string after_sheet;
  host.on_key_wait = [&] { after_sheet = pc::test::screen_line(5); };  // the TOTAL row, at the last key
  EXPECT_EQ(edit(2), -1);
  std::vector<std::string> jobs;
  for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) jobs.push_back(e.path().string());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(get_host(jobs[0]), get_host(std::string(VAXEL_SOURCE_DIR) + "/tests/screen/expected/kondate_sheet.prn"));
  EXPECT_NE(after_sheet.find("   2.5"), std::string::npos) << "the screen's TOTAL row shows the sheet's: " << after_sheet;
}

// Without 内訳.dat the plan keeps the categories it was counted in: its diners stay.
TEST_F(PlanEditor, WithoutItsBreakdownFileAPlanKeepsItsCategories) {
  TestHost host(Keys().text("\033"));
  start(host);
  table({{1, 100}});
  uchiwakekansan[0] = 1.0f;
  uchiwakekansan[1] = 0.5f;
  ukomokumax = 2;
  std::filesystem::remove(pc::host_path("data\\内訳.dat"));
  std::string title;
  host.on_key_wait = [&] { title = pc::test::screen_line(0); };
  EXPECT_EQ(edit(2), -1);
  EXPECT_NE(title.find(u8(u8"給食人数:  20")), std::string::npos) << title;
}

}  // namespace
