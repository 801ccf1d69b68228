/*
 * Runs zorv_main from start to finish on scripted keys and then checks what it left on the text
 * screen. The TestHost holds the keys and must exist before the run, because the program takes its
 * input from it. A run comes back dry when the program wants a key after the last scripted one,
 * which is how a test stops it at a menu or prompt, or ended when the program exits by itself. The
 * screen keeps its contents after the run, so the checks come last.
 */
#include "zorv/zorv.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class MainProgram : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    // The title line shows a date, and a local time zone could move it to the day before or after
    // Nov 14 2023. tzset makes the C library take up the new TZ value.
    setenv("TZ", "UTC", 1);
    tzset();
    mname();
  }
};

// Masks out the reverse-video bit, so colour or other attribute bits in the cell don't matter.
// Columns and rows count from 0.
bool highlighted(int x, int y) { return (pc::screen().at(x, y).attr & pc::attr::kReverse) != 0; }

TEST_F(MainProgram, ShowsTitleAndMainMenu) {
  TestHost host;
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  EXPECT_EQ(screen_line(0), "ZORV VAXEL Q&J [Tue Nov 14 2023] EMS_off");
  const std::vector<std::string> menu = {u8(u8" [mainﾒﾆｭｰ]"), u8(u8" 1 食品登録"), u8(u8" 2 料理登録"), u8(u8" 3 献立作成"),
                                         u8(u8" 4 設定他"),   u8(u8" 5 MSDOS"),    u8(u8" 6 終了")};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(screen_line(1 + i), menu[i]);
  // Row 0 is the title and row 1 the menu heading, so item n stands on row n + 1: here item 1, the
  // starting choice.
  EXPECT_TRUE(highlighted(1, 2));
  EXPECT_FALSE(pc::break_checking());
}

TEST_F(MainProgram, SubmenusStandBesideTheMainMenu) {
  struct Case {
    const char* item;
    std::vector<std::u8string> rows;
  } cases[] = {
      {"1\r", {u8"[食品登録]", u8"1 栄養素新規", u8"2 栄養素訂正", u8"3 分類比登録訂正", u8"4 終了"}},
      {"2\r", {u8"[料理登録]", u8"1 料理ｸﾞﾙｰﾌﾟ登録", u8"2 料理新規登録", u8"3 料理訂正", u8"4 終了"}},
      {"3\r", {u8"[献立作成]", u8"1 献立新規作成", u8"2 献立訂正", u8"3 献立削除", u8"4 一日献立", u8"5 終了"}},
      {"4\r", {u8"[設定]", u8"1 ﾃﾞｰﾀ変換", u8"2 栄養素並び替え", u8"3 終了"}},
  };
  for (const Case& c : cases) {
    TestHost host(Keys().text(c.item));
    EXPECT_TRUE(pc::test::run(zorv_main).dry);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      const std::string line = screen_line(1 + static_cast<int>(r));
      ASSERT_GE(line.size(), 15u) << c.item;
      // Column 14 has to stay blank: it separates the two menus, and the submenu begins at column
      // 15.
      EXPECT_EQ(pc::screen().at(14, 1 + static_cast<int>(r)).code, ' ');
      EXPECT_NE(line.find(u8(c.rows[r])), std::string::npos) << line;
    }
    EXPECT_NE(screen_line(2).find(u8(u8" 1 食品登録")), std::string::npos);  // the main menu stays
  }
}

TEST_F(MainProgram, EscOnASubmenuGoesBackToTheMainMenuOnTheSameItem) {
  TestHost host(Keys().text("3\r\033"));
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  EXPECT_TRUE(highlighted(1, 4));  // item 3 of the main menu
  EXPECT_EQ(screen_line(1), u8(u8" [mainﾒﾆｭｰ]"));
  EXPECT_EQ(pc::screen().at(15, 1).code, ' ');  // the submenu is gone
}

TEST_F(MainProgram, EscOnTheMainMenuOnlyRedrawsIt) {
  TestHost host(Keys().text("\033\033"));
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  EXPECT_EQ(screen_line(0), "ZORV VAXEL Q&J [Tue Nov 14 2023] EMS_off");
  EXPECT_TRUE(highlighted(1, 2));
}

TEST_F(MainProgram, EveryItemStartsItsCommand) {
  const struct {
    const char* keys;
    std::u8string shows;
  } cases[] = {
      {"2\r1\r", u8"ESC:保存せず ﾘﾀｰﾝ:保存して終了"},
      {"2\r2\r", u8"ﾘﾀｰﾝ:選択"},
      {"2\r3\r", u8"ﾘﾀｰﾝ:選択"},
      {"3\r1\r", u8"TAB:名 ｽﾍﾟｰｽ:計 INS:挿"},
      {"3\r2\r", u8"FILE名(ﾜｲﾙﾄｶｰﾄﾞ可)(ﾘﾀｰﾝのみ:一覧)>"},
      {"3\r3\r", u8"FILE名(ﾜｲﾙﾄｶｰﾄﾞ可)(ﾘﾀｰﾝのみ:一覧)>"},
      {"3\r4\r", u8"YYMM(DD)"},
      {"4\r1\r", u8"ZORV ver1.16のﾃﾞｰﾀを新形式に変換"},
      {"4\r2\r", u8"MNAME.DATにより栄養素並び替え"},
  };
  for (const auto& c : cases) {
    // The first digit and Return open a submenu, the second pair starts an entry, and the run goes
    // dry at that command's first wait for a key.
    TestHost host(Keys().text(c.keys));
    EXPECT_TRUE(pc::test::run(zorv_main).dry) << c.keys;
    EXPECT_TRUE(pc::test::screen_has(c.shows)) << c.keys;
  }
  // Leaving a command puts the main menu back beside its submenu.
  TestHost host(Keys().text("3\r2\r\033"));
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  EXPECT_EQ(screen_line(2).find(u8(u8" 1 食品登録")), 0u);
  EXPECT_NE(screen_line(1).find(u8(u8"[献立作成]")), std::string::npos);
}

TEST_F(MainProgram, CommandLoopPromptsAtTheTopLeft) {
  TestHost host(Keys().text("5\r"));
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  EXPECT_EQ(screen_line(0), u8(u8"ｺﾏﾝﾄﾞを入力してください(EXITで終了)>"));
}

TEST_F(MainProgram, CommandLoopRunsLinesAndExitReturns) {
  TestHost host(Keys().text("5\rdate\rexit\r"));
  EXPECT_TRUE(pc::test::run(zorv_main).dry);
  // "exit" is handled by the loop itself and is not passed to the host, so "date" is the sole
  // command recorded.
  EXPECT_EQ(host.commands, std::vector<std::string>{"date"});
  EXPECT_EQ(screen_line(0), "ZORV VAXEL Q&J [Tue Nov 14 2023] EMS_off");
  EXPECT_TRUE(highlighted(1, 6));  // item 5
}

TEST_F(MainProgram, QuitRestoresTheBreakSwitchAndEnds) {
  TestHost host(Keys().text("6\r"));
  const auto r = pc::test::run(zorv_main);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(pc::break_checking());
  EXPECT_EQ(screen_line(1), u8(u8" [mainﾒﾆｭｰ]"));  // the screen is not cleared
}

TEST_F(MainProgram, WithoutTheNameTableTheProgramEndsAtStart) {
  // The file is removed after SetUp and before the run, so the program meets the gap at its own
  // start.
  std::filesystem::remove(pc::host_path("data\\MNAME.DAT"));
  TestHost host;
  const auto r = pc::test::run(zorv_main);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  EXPECT_TRUE(pc::test::screen_has(u8"data\\MNAME.DATがありません"));
}

}  // namespace
