/*
 * Runs the utility program's whole main function against scripted keys and checks what it leaves
 * on the text screen. Each run gets a fresh host holding its keys. When the script is used up
 * while the program still waits for input, the run stops and reports dry, so the screen can be
 * examined at exactly that point. Choosing the end item reports ended with an exit status instead.
 */
#include "zorvut/zorvut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

using pc::test::Keys;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class UtilityProgram : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    // The title line shows a date, which a local time zone could shift to a neighbouring day;
    // tzset makes the C library take up the new TZ value.
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

bool highlighted(int x, int y) { return (pc::screen().at(x, y).attr & pc::attr::kReverse) != 0; }

TEST_F(UtilityProgram, ShowsTitleAndMainMenu) {
  TestHost host;
  EXPECT_TRUE(pc::test::run(zorvut_main).dry);
  EXPECT_EQ(screen_line(0), "ZORV_Utility [Tue Nov 14 2023] EMS_off");
  const std::vector<std::string> menu = {u8(u8" [集計注文関連]"), u8(u8" 1 月集計･ｸﾞﾗﾌ"), u8(u8" 2 注文書"),
                                         u8(u8" 3 設定"),       u8(u8" 4 MSDOS"),      u8(u8" 5 終了")};
  // Only the leading bytes of each line are compared, so anything to the right of the menu is
  // ignored.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(screen_line(1 + i).substr(0, menu[i].size()), menu[i]);
  EXPECT_TRUE(highlighted(1, 2));
  EXPECT_FALSE(pc::break_checking());
}

TEST_F(UtilityProgram, SubmenusStandBesideTheMainMenuAndEscGoesBack) {
  const struct {
    const char* item;
    std::vector<std::u8string> rows;
  } cases[] = {
      {"1\r", {u8"[月集計]", u8"1 月平均", u8"2 検索平均", u8"3 月グラフ", u8"4 検索グラフ", u8"5 献立グラフ", u8"6 献立表",
        u8"7 ｱﾚﾙｷﾞｰ対応表", u8"8 終了"}},
      {"2\r", {u8"[注文書]", u8"1 注文書作成", u8"2 注文関連登録", u8"3 注文書形式", u8"4 終了"}},
      {"3\r",
       {u8"[設定]", u8"1 栄養素名関連", u8"2 １日栄養素基準", u8"3 １食栄養素基準", u8"4 内訳名･換算率",
        u8"5 ｴﾃﾞｨﾀ設定", u8"6 印刷開始行/列", u8"7 成分表対応", u8"8 献立表設定", u8"9 ｱﾚﾙｹﾞﾝ名", u8"10 食品ｱﾚﾙｹﾞﾝ",
        u8"11 ｱﾚﾙｷﾞｰ対象者", u8"12 終了"}},
  };
  for (const auto& c : cases) {
    TestHost host(Keys().text(c.item));
    EXPECT_TRUE(pc::test::run(zorvut_main).dry);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      // The text is searched for anywhere in the line because the main menu occupies its left
      // part.
      EXPECT_NE(screen_line(1 + static_cast<int>(r)).find(u8(c.rows[r])), std::string::npos) << c.item;
    }
  }
  TestHost esc(Keys().text("3\r\033"));
  EXPECT_TRUE(pc::test::run(zorvut_main).dry);
  EXPECT_TRUE(highlighted(1, 4));
  EXPECT_EQ(pc::screen().at(15, 1).code, ' ');
}

// Items 1 and 3, and 2 and 4, ask for the same selection: one prints it, one draws it.
TEST_F(UtilityProgram, TheTotalsItemsAskForAMonthOrAPattern) {
  const struct {
    const char* keys;
    std::u8string prompt;
  } cases[] = {
      {"1\r1\r", u8"YYMM(ﾘﾀｰﾝのみ:終了)>"},
      {"1\r3\r", u8"YYMM(ﾘﾀｰﾝのみ:終了)>"},
      {"1\r2\r", u8"??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>"},
      {"1\r4\r", u8"??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>"},
      {"1\r6\r", u8"??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>"},
      {"1\r5\r", u8"??YYMMDD>"},
  };
  for (const auto& c : cases) {
    TestHost host(Keys().text(c.keys));
    EXPECT_TRUE(pc::test::run(zorvut_main).dry) << c.keys;
    EXPECT_TRUE(pc::test::screen_has(c.prompt)) << c.keys;
  }
}

TEST_F(UtilityProgram, TheCommandLoopPromptsAtColumnOneOfLineOne) {
  TestHost host(Keys().text("4\rdate\rexit\r"));
  EXPECT_TRUE(pc::test::run(zorvut_main).dry);
  // The loop handles "exit" itself, so only "date" reaches the host.
  EXPECT_EQ(host.commands, std::vector<std::string>{"date"});
  // This second script stops inside the loop, while the prompt is still displayed.
  TestHost prompt(Keys().text("4\r"));
  EXPECT_TRUE(pc::test::run(zorvut_main).dry);
  EXPECT_EQ(screen_line(1), u8(u8" ｺﾏﾝﾄﾞを入力してください(EXITで終了)>"));
}

TEST_F(UtilityProgram, EndsWithStatusZeroWithoutClearingTheScreen) {
  TestHost host(Keys().text("5\r"));
  const pc::test::RunResult r = pc::test::run(zorvut_main);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(screen_line(0), "ZORV_Utility [Tue Nov 14 2023] EMS_off");
}

}  // namespace
