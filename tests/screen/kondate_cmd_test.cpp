#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/diskfull.h"
#include "tests/support/ryori_kitchen.h"
#include "zorv/commands.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_has;
using pc::test::TestHost;
using pc::test::u8;

class PlanCommands : public RyoriKitchen {
 protected:
  void SetUp() override {
    RyoriKitchen::SetUp();
    dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
    dish("主菜", 1, {{10, 100}, {11, 50}});
    dish("主菜", 2, {{13, 80}});
    dish_list("汁物", {"1,みそ汁"});
    dish("汁物", 1, {{20, 100}, {21, 10}});
  }

  static bool run(TestHost& host, void (*command)()) {
    start(host);
    const pc::test::RunResult r = pc::test::run(command);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }

  static std::string file_list_cell(int e) { return screen_cells((e % 8) * 9 + 1, e / 8 + 6, 8); }

  static int plan_files() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(pc::host_path("data\\KONDATE"))) n += e.is_regular_file();
    return n;
  }
};

// The whole task: a new plan named with TAB, two dishes of two groups read with F1, a
// food inserted, quantities typed, diners, totals, saved; then opened again.
TEST_F(PlanCommands, ANewPlanIsMadeSavedAndOpenedAgain) {
  TestHost host(Keys()
                    .text("\tAG950215")
                    .key(Key::F1)
                    .text("2\r\r\0333\r\r\033\033")  // ハンバーグ*, みそ汁
                    .key(Key::Down, 2)
                    .text("60")  // food 11: 60 g
                    .key(Key::Down, 4)
                    .key(Key::Ins)
                    .text("5\r")
                    .key(Key::Esc)
                    .key(Key::Up)
                    .text("-30")  // food 5, the last row: 30 g
                    .key(Key::F2)
                    .text("10")
                    .key(Key::Down)
                    .text("20\r ")
                    .text("\r"));
  EXPECT_TRUE(run(host, kondateshinki));
  EXPECT_EQ(get("KONDATE\\AG950215.KDT"),
            crlf({"0000[主菜]1,ハンバーグ*", "0010", "0011", "0000[汁物]1,みそ汁", "0020", "0021", "0005"}));
  EXPECT_EQ(get("KONDATE\\AG950215.BAI"),
            crlf({"1.000000", "1.000000", "0.600000", "1.000000", "1.000000", "0.100000", "0.300000"}));
  EXPECT_EQ(get("KONDATE\\AG950215.NIN"), crlf({"10", "20", "0", "0", "0", "0"}));
  // Energy: 10 x 0.5 + 11 x 0.6 x 0.5 in the "*" dish, 20 + 2.1 + 1.5 outside it.
  const std::vector<std::string> cmr = lines_of("KONDATE\\AG950215.CMR");
  ASSERT_EQ(cmr.size(), 25u);
  EXPECT_EQ(cmr[0], "31.900000");
  EXPECT_EQ(cmr[1], "0.000000");

  // 献立訂正 by its typed name, then through the list: the same rows, diners and totals.
  for (const Keys& choose : {Keys().text("AG950215"), Keys().text("\r\r")}) {
    TestHost again(choose);
    again.feed(Keys().text(" "));
    EXPECT_FALSE(run(again, kondatetese));
    EXPECT_TRUE(screen_has(u8"献立編集[AG950215]  給食人数:  20  1995/ 2/15(水)の献立"));
    EXPECT_EQ(screen_cells(1, 2, 20), u8(u8"[主菜]1,ハンバーグ* "));
    EXPECT_EQ(screen_cells(1, 4, 48), u8(u8"  11 食品11              60.0     1.2 0.00   3.3"));
    EXPECT_EQ(screen_cells(1, 8, 48), u8(u8"   5 食品5               30.0     0.6 0.00   1.5"));
    EXPECT_EQ(screen_cells(1, 9, 48), u8(u8"======= 合     計 ========================  31.9"));
  }
}

TEST_F(PlanCommands, TheLossesOfAReadDishStayWithThePlanSavedAndOpenedAgain) {
  TestHost host(Keys().text("\tAG950216").key(Key::F2).text("5\r").key(Key::F1).text("2\r\r\033\033\r"));
  EXPECT_TRUE(run(host, kondateshinki));
  EXPECT_FLOAT_EQ(hyo.element[1][0], 5);
  TestHost again(Keys().text("AG950216"));
  EXPECT_FALSE(run(again, kondatetese));
  EXPECT_FLOAT_EQ(hyo.element[1][0], 5);  // half of food 10, as in the dish
  EXPECT_EQ(screen_cells(1, 3, 48), u8(u8"  10 食品10             100.0     0.5 0.00   5.0"));
}

TEST_F(PlanCommands, ANewPlanStartsWithoutThePreviousPlansDate) {
  plan("HS950301", {{1, 100}});
  TestHost open(Keys().text("HS950301\033\033"));
  EXPECT_TRUE(run(open, kondatetese));
  EXPECT_EQ(yy, 1995);
  TestHost fresh;
  EXPECT_FALSE(run(fresh, kondateshinki));
  EXPECT_TRUE(screen_has(u8"献立編集[]  給食人数:   0   0/ 0/ 0()の献立"));
}

// Another plan of the name is replaced only after the question; いいえ goes back to the
// editor, where ESC leaves it.
TEST_F(PlanCommands, APlanIsSavedWithoutCategoriesAndReplacesOneOfTheSameNameWhenTold) {
  std::filesystem::remove(pc::host_path("data\\内訳.dat"));
  ukomokumax = 0;  // a kitchen that never had the file
  plan("AG950215", {{1, 100}, {2, 100}});
  const std::string kept = get("KONDATE\\AG950215.KDT");
  const Keys new_plan = Keys().text("\tAG950215").key(Key::Ins).text("3\r").key(Key::Esc).text("\r");
  TestHost no(Keys(new_plan).text("2").key(Key::Esc));
  int questions = 0;
  no.on_key_wait = [&] { questions += screen_has(u8"AG950215はすでにあります。置き換えますか") ? 1 : 0; };
  EXPECT_TRUE(run(no, kondateshinki));
  EXPECT_GT(questions, 0);
  EXPECT_EQ(get("KONDATE\\AG950215.KDT"), kept);
  TestHost yes(Keys(new_plan).text("1"));
  EXPECT_TRUE(run(yes, kondateshinki));
  EXPECT_EQ(get("KONDATE\\AG950215.KDT"), crlf({"0003"}));
  EXPECT_EQ(get("KONDATE\\AG950215.NIN"), crlf({"0", "0", "0", "0", "0", "0"}));
}

// TAB to the name of another plan asks before it is replaced; the plan keeps its own
// name as it is, and a name that differs only in letter case is the plan itself.
TEST_F(PlanCommands, ARenameToAnotherPlansNameAsksFirst) {
  plan("AG950215", {{1, 100}});
  plan("AG950216", {{2, 100}});
  const std::string other = get("KONDATE\\AG950216.KDT");
  const Keys rename = Keys().text("AG950215\tAG950216\r");
  TestHost no(Keys(rename).text("2").key(Key::Esc).key(Key::Esc));
  bool asked = false;
  no.on_key_wait = [&] { asked = asked || screen_has(u8"AG950216はすでにあります。置き換えますか"); };
  EXPECT_TRUE(run(no, kondatetese));
  EXPECT_TRUE(asked);
  EXPECT_EQ(get("KONDATE\\AG950216.KDT"), other);
  TestHost yes(Keys(rename).text("1").key(Key::Esc));
  EXPECT_TRUE(run(yes, kondatetese));
  EXPECT_EQ(get("KONDATE\\AG950216.KDT"), crlf({"0001"}));
  TestHost same(Keys().text("AG950215\tag950215\r").key(Key::Esc));
  EXPECT_TRUE(run(same, kondatetese));
  EXPECT_TRUE(exists("KONDATE\\ag950215.KDT") || exists("KONDATE\\AG950215.KDT"));
}

// A save that fails is said in the editor's box and the editor stays, with every row,
// for another Return once the cause is gone.
TEST_F(PlanCommands, ASaveThatFailsKeepsTheEditorOpen) {
  plan("AG950215", {{1, 100}});
  TestHost host(Keys().text("AG950215").text("50\r").text("\r").key(Key::Esc));
  std::optional<DiskFull> full;
  std::string second_return;
  host.on_key_wait = [&] {
    if (host.keys_left() == 3) full.emplace(100);  // the plan's .CMR does not fit
    if (host.keys_left() != 2) return;
    full.reset();
    second_return = pc::test::screen_text();
  };
  EXPECT_TRUE(run(host, kondatetese));
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\KONDATE\\AG950215.CMRに書き込めません")), std::string::npos);
  EXPECT_NE(second_return.find(u8(u8"献立編集[AG950215]")), std::string::npos) << "the editor is still open";
  EXPECT_EQ(get("KONDATE\\AG950215.BAI"), crlf({"0.500000"})) << "the second Return saved";
}

// The cursor a message box leaves does not stay on in the editor, and the cursor of the
// plan list covers the eight cells of a name.
TEST_F(PlanCommands, TheEditorAndTheListKeepTheCursorOff) {
  plan("AG950215", {{1, 100}});
  TestHost host(Keys().text("AG950215").key(Key::Esc).text("\r").key(Key::Esc).key(Key::Esc));
  std::vector<bool> visible;
  host.on_key_wait = [&] { visible.push_back(pc::console().cursor_visible()); };
  run(host, kondatetese);
  ASSERT_EQ(visible.size(), 11u);  // eight letters of the name, the editor, the choice twice
  EXPECT_FALSE(visible[8]) << "in the editor";
  const uint8_t cursor_attr = static_cast<uint8_t>(coloratr(39) & 0xFF);
  TestHost list(Keys().text("\r"));
  int cells = -1;
  list.on_key_wait = [&] {
    cells = 0;
    for (int x = 0; x < 80; ++x) cells += pc::screen().at(x, 6).attr == cursor_attr;
  };
  run(list, kondatetese);
  EXPECT_EQ(cells, 8);
}

TEST_F(PlanCommands, APlanThatCannotBeReadIsSaidAndTheChoiceComesBack) {
  plan("AG950215", {{1, 100}});
  plan("AG950216", {{1, 100}});
  std::filesystem::remove(pc::host_path("data\\KONDATE\\AG950215.BAI"));
  std::filesystem::remove(pc::host_path("data\\KONDATE\\AG950216.NIN"));
  TestHost host(Keys().text("AG950215AG950216\033"));
  EXPECT_TRUE(run(host, kondatetese));
  EXPECT_TRUE(paused_on(host, u8"data\\KONDATE\\AG950215.BAIがありません"));
  EXPECT_TRUE(paused_on(host, u8"data\\KONDATE\\AG950216.NINがありません"));
}

TEST_F(PlanCommands, ATypedNameThatIsNotThereEndsTheCommand) {
  TestHost host(Keys().text("AG990101"));
  EXPECT_TRUE(run(host, kondatetese));
  EXPECT_TRUE(paused_on(host, u8"AG990101はみつかりません"));
  EXPECT_EQ(host.pauses, std::vector<int>{1});
}

TEST_F(PlanCommands, ATypedNameThatLeadsOutIsRefusedAndOfferedAgain) {
  TestHost host(Keys().text("..\\X\r\033"));
  EXPECT_TRUE(run(host, kondatetese));
  EXPECT_TRUE(paused_on(host, u8"..\\Xは名前に使えません"));
}

TEST_F(PlanCommands, TheListShowsPlansByPatternAndOnlyNamesThatOpen) {
  plan("AG950215", {{1, 100}});
  plan("HS950210", {{1, 100}});
  plan("AB950228", {{1, 100}});
  plan("AG950301", {{1, 100}});
  put("KONDATE\\ag950220.kdt", "0001\r\n");
  put("KONDATE\\AG95021501.KDT", "0001\r\n");
  TestHost all(Keys().text("\r"));
  EXPECT_FALSE(run(all, kondatetese));
  EXPECT_EQ(file_list_cell(0), "AB950228");
  EXPECT_EQ(file_list_cell(4), "ag950220");
  EXPECT_EQ(file_list_cell(5), "        ");  // the 10-byte name is not listed
  TestHost february(Keys().text("A?9502*\r"));
  EXPECT_FALSE(run(february, kondatetese));
  EXPECT_EQ(file_list_cell(0), "AB950228");
  EXPECT_EQ(file_list_cell(1), "AG950215");
  EXPECT_EQ(file_list_cell(2), "ag950220");
  EXPECT_EQ(file_list_cell(3), "        ");
  EXPECT_TRUE(screen_has(u8"献立ﾌｧｲﾙ一覧"));
}

TEST_F(PlanCommands, AHundredPlansListAndOneMoreIsSaid) {
  folder("KONDATE");
  for (int i = 0; i < 100; ++i) put("KONDATE\\P" + std::to_string(1000 + i) + ".KDT", "0001\r\n");
  TestHost hundred(Keys().text("\r").key(Key::Down, 12).key(Key::Right, 3));
  EXPECT_FALSE(run(hundred, kondatetese));
  EXPECT_EQ(file_list_cell(99), "P1099   ");
  put("KONDATE\\P1100.KDT", "0001\r\n");
  TestHost more(Keys().text("\r"));
  EXPECT_TRUE(run(more, kondatetese));
  EXPECT_TRUE(paused_on(more, u8"表示ﾌｧｲﾙ(data\\KONDATE\\*.KDT)を100以下になるようにしてください"));
}

TEST_F(PlanCommands, MarkedPlansAndTheOneUnderTheCursorAreDeleted) {
  for (const char* name : {"AG950201", "AG950202", "AG950203", "AG950204", "AG950205"}) plan(name, {{1, 100}});
  // Marks on plans 1, 3 and 4, Return on 2; an empty cell takes neither Space nor Return.
  TestHost host(Keys()
                    .text("\r ")
                    .key(Key::Right, 2)
                    .text(" ")
                    .key(Key::Right)
                    .text(" ")
                    .key(Key::Right, 3)
                    .text(" \r")
                    .key(Key::Left, 5)
                    .text("\r\033"));
  EXPECT_TRUE(run(host, kondatesakujo));
  EXPECT_EQ(plan_files(), 4);
  for (const char* ext : {".KDT", ".BAI", ".NIN", ".CMR"}) EXPECT_TRUE(exists(std::string("KONDATE\\AG950205") + ext));
}

TEST_F(PlanCommands, ATypedNameDeletesNothingAndAFileThatStaysIsSaid) {
  plan("AG950201", {{1, 100}});
  plan("AG950202", {{1, 100}});
  TestHost typed(Keys().text("AG950201\033"));
  EXPECT_TRUE(run(typed, kondatesakujo));
  EXPECT_EQ(plan_files(), 8);
  // A .CMR that cannot be removed (a folder of that name) is said; a missing .NIN is not.
  std::filesystem::remove(pc::host_path("data\\KONDATE\\AG950202.CMR"));
  folder("KONDATE\\AG950202.CMR\\x");
  std::filesystem::remove(pc::host_path("data\\KONDATE\\AG950202.NIN"));
  TestHost host(Keys().text("\r").key(Key::Right).text("\r\033"));
  EXPECT_TRUE(run(host, kondatesakujo));
  EXPECT_TRUE(paused_on(host, u8"data\\KONDATE\\AG950202.CMRを削除できません"));
  EXPECT_FALSE(paused_on(host, u8"AG950202.NINを削除できません"));
  EXPECT_FALSE(exists("KONDATE\\AG950202.KDT"));
  EXPECT_EQ(plan_files(), 4);
}

}  // namespace
