/*
 * Drives the group choice, the dish choice, the list of chosen dishes and the group editor with
 * scripted keys, then checks their results, the globals they set and the text left on the screen.
 * A result of -2 means the step was finished with Return, -1 that it was left. The steps share
 * state through globals: initryori sets the zero-based ryorigroupbango and loads that group's
 * dishes, which ryoridisp then offers, so it has to run first. A run that uses up its keys is dry,
 * and the screen then shows what the waiting code had drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ryori_kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_has;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class Choices : public RyoriKitchen {
 protected:
  // The group choice at (40, 1), as the commands run it; the result and the group.
  static int choose_group(TestHost& host, const Keys& keys) {
    host.feed(keys);
    start(host);
    int result = 0;
    // A dry run would mean the choice was still waiting for keys, and result would only hold its
    // initial 0.
    EXPECT_FALSE(pc::test::run([&] { result = Ryo().initryori(40, 1); }).dry);
    return result;
  }
  // The dish choice in group 2 on the keys.
  static int choose_dish(const Keys& keys) {
    // The keys that take group 2 are queued first, so initryori uses them up and the caller's keys
    // reach ryoridisp.
    TestHost host(Keys().text("2\r"));
    host.feed(keys);
    start(host);
    int result = 0;
    EXPECT_FALSE(pc::test::run([&] {
                   Ryo r;
                   r.initryori(40, 1);
                   result = r.ryoridisp(43, 3);
                 }).dry);
    return result;
  }
  static std::vector<std::string> twelve_groups() {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("G" + std::to_string(i));
    return names;
  }
};

TEST_F(Choices, TypedDigitsBeyondTheGroupsStartAgainWithTheLastOne) {
  groups(twelve_groups());
  // With twelve groups, 1 then 5 would make 15, which is too large, so the entry starts again at 5
  // and gives index 4; 12 still fits and gives index 11.
  const struct {
    const char* keys;
    int group;
  } cases[] = {{"15\r", 4}, {"12\r", 11}, {"3\r", 2}, {"1\r", 0}};
  for (const auto& c : cases) {
    TestHost host;
    EXPECT_EQ(choose_group(host, Keys().text(c.keys)), -2) << c.keys;
    EXPECT_EQ(ryorigroupbango, c.group) << c.keys;
  }
}

TEST_F(Choices, TheCursorReachesGroupsThatDoNotExistButReturnTakesNone) {
  groups(twelve_groups());
  // 25 exceeds 12 and starts again at 5; right twice reaches 45, a third time stays.
  TestHost host(Keys().text("25").key(Key::Right, 3).text("\r"));
  start(host);
  // Running dry shows that Return was refused: had 45 been taken, initryori would have returned.
  // Right adds 20, and a third step to 65 would pass the fifty group fields.
  EXPECT_TRUE(pc::test::run([] { Ryo().initryori(40, 1); }).dry);
  EXPECT_TRUE(screen_has(u8"ｸﾞﾙｰﾌﾟ番号>45"));
  TestHost esc;
  EXPECT_EQ(choose_group(esc, Keys().text("25").key(Key::Right, 3).text("\r\033")), -1);
  EXPECT_EQ(ryorigroupbango, 44);
  EXPECT_EQ(ryoribangomax, 0);
}

TEST_F(Choices, AnUnnamedGroupOrOneBeyondTheListIsNeverChosen) {
  groups({"主食", "", "汁物"});
  dish_list("汁物", {"1,みそ汁"});
  for (const char* keys : {"2\r\033", "9\r\033"}) {
    TestHost host;
    EXPECT_EQ(choose_group(host, Keys().text(keys)), -1) << keys;
    EXPECT_FALSE(exists("料理一覧.DAT"));
  }
  TestHost host;
  // A refused Return leaves the choice open, so group 3 can still be taken afterwards and gives
  // index 2.
  EXPECT_EQ(choose_group(host, Keys().text("2\r3\r")), -2);
  EXPECT_EQ(ryorigroupbango, 2);
}

TEST_F(Choices, EscStillLoadsTheListOfTheGroupUnderTheCursorAndZeroLeaves) {
  dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
  TestHost host;
  // The result says the user left, yet the group index and its dish count have already moved to
  // the second group.
  EXPECT_EQ(choose_group(host, Keys().key(Key::Down).text("\033")), -1);
  EXPECT_EQ(ryorigroupbango, 1);
  EXPECT_EQ(ryoribangomax, 2);
  TestHost zero;
  // A 0 leaves at once, without Return, and the count of 2 from the run before must not survive
  // it.
  EXPECT_EQ(choose_group(zero, Keys().text("0")), -1);
  EXPECT_EQ(ryoribangomax, 0);
  // A group without a dish list can still be chosen; the screen only says that nothing is
  // registered in it.
  TestHost missing;
  EXPECT_EQ(choose_group(missing, Keys().text("1\r")), -2);
  EXPECT_TRUE(screen_has(u8"[主食    ]には料理ﾃﾞｰﾀ未登録です"));
}

TEST_F(Choices, TheDishChoiceTakesOnlyADishOfTheList) {
  dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚", "3,煮物"});
  const struct {
    const char* keys;
    int result;
    int dish;
  } cases[] = {
      {"\r", -2, 1}, {"2\r", -2, 2}, {"9\r\033", -1, 9},  // 9 is beyond the list
      {"3\r", -2, 3}, {"0", -1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_dish(Keys().text(c.keys)), c.result) << c.keys;
    // ryoribango is compared only when a dish was taken, so the dish numbers in the -1 rows are
    // not checked.
    if (c.result == -2) {
      EXPECT_EQ(ryoribango, c.dish) << c.keys;
    }
  }
  dish_list("主菜", {});
  EXPECT_EQ(choose_dish(Keys().text("\r\033")), -1);  // Return on an empty list chose nothing
}

TEST_F(Choices, TheDishPagesFollowTheCursor) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 25; ++i) entries.push_back(std::to_string(i) + ",料理" + std::to_string(i));
  dish_list("主菜", entries);
  TestHost host(Keys().text("2\r").key(Key::Down, 20));
  start(host);
  EXPECT_TRUE(pc::test::run([&] {
                Ryo r;
                r.initryori(40, 1);
                r.ryoridisp(43, 3);
              }).dry);
  // Twenty steps down from dish 1 reach dish 21, which opens a new page: entries 21 to 25 fill
  // rows 3 to 7 and row 8 stays blank.
  EXPECT_EQ(screen_cells(43, 3, 10), u8(u8"21,料理21 "));
  EXPECT_EQ(screen_cells(43, 8, 10), u8(u8"          "));  // nothing past entry 25
  EXPECT_EQ(screen_cells(72, 2, 3), ">21");
  EXPECT_TRUE(screen_has(u8"ｸﾞﾙｰﾌﾟ[主菜    ]の料理名一覧"));
}

TEST_F(Choices, TheChosenDishListHoldsTwentyAndDelRemovesOne) {
  dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
  TestHost host;
  start(host);
  ryorigroupbango = 1;
  Ryo r;
  r.ryoriload();
  listmax = 0;
  ASSERT_EQ(WINopen(&listwindow, 1, 3, 40, 23, kWinCurved, 7, 1), 0);
  for (int i = 0; i < 21; ++i) {
    // The dishes alternate 1, 2, 1 and so on, so neighbouring entries differ and a removal shows
    // up in the row that moves up.
    ryoribango = static_cast<int16_t>(1 + i % 2);
    r.list_for_kondate();
  }
  // The twenty-first call adds nothing. Each row reads group/dish, so 2/1 is dish 1 of group 2.
  EXPECT_EQ(listmax, 20);
  EXPECT_EQ(screen_cells(1, 3, 16), u8(u8" 2/1,ハンバーグ*"));
  EXPECT_EQ(screen_cells(1, 4, 11), u8(u8" 2/2,焼き魚"));
  // Down, DEL takes entry 2 out; Return goes back to the dish choice.
  host.feed(Keys().key(Key::Down).key(Key::Del).text("\r"));
  int result = 0;
  EXPECT_FALSE(pc::test::run([&] { result = r.listdel(); }).dry);
  EXPECT_EQ(result, -2);
  EXPECT_EQ(listmax, 19);
  // Entry 3, which was dish 1 again, has moved up into the row of the removed dish 2.
  EXPECT_EQ(screen_cells(1, 4, 16), u8(u8" 2/1,ハンバーグ*"));
  WINclose(&listwindow);
}

TEST_F(Choices, TheGroupEditorSavesWithReturnAndRefusesANameThatLeadsOut) {
  groups({});
  // The first Return is refused because of a/b and the editor stays open; \x19 then empties the
  // field, so the name becomes 洋食 alone.
  TestHost host(Keys().text("和食").key(Key::Down).text("a/b\r\x19洋食\r"));
  start(host);
  int result = 0;
  EXPECT_FALSE(pc::test::run([&] { result = Ryo().groupdisp(40, 1); }).dry);
  EXPECT_EQ(result, -2);
  EXPECT_EQ(std::string(ryorigroupname[0]), "和食");
  EXPECT_EQ(std::string(ryorigroupname[1]), "洋食");
  EXPECT_EQ(groupmax, 2);
  EXPECT_TRUE(paused_on(host, u8"a/bは名前に使えません"));
}

TEST_F(Choices, TheGroupEditorStaysInItsLastFieldAndEscKeepsTheCount) {
  TestHost host(Keys().key(Key::Down, 60).text("終\r"));
  start(host);
  int result = 0;
  EXPECT_FALSE(pc::test::run([&] { result = Ryo().groupdisp(40, 1); }).dry);
  EXPECT_EQ(result, -2);
  EXPECT_EQ(std::string(ryorigroupname[49]), "終");
  // groupmax is the position of the last named field, not the number of names, so naming field 50
  // gives 50 although the fields before it were only passed.
  EXPECT_EQ(groupmax, 50);
  TestHost esc(Keys().text("\033"));
  start(esc);
  EXPECT_FALSE(pc::test::run([&] { result = Ryo().groupdisp(40, 1); }).dry);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(groupmax, 3);
}

}  // namespace
