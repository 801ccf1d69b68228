#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ryori_kitchen.h"
#include "zorv/commands.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_has;
using pc::test::TestHost;
using pc::test::u8;

class DishCommands : public RyoriKitchen {
 protected:
  // Runs the command on the keys; true when it returned before they ran out.
  static bool run(TestHost& host, void (*command)()) {
    start(host);
    const pc::test::RunResult r = pc::test::run(command);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
};

TEST_F(DishCommands, AGroupADishInItRenamedAndSaved) {
  groups({});
  // The group editor: a name in field 1, Return saves.
  TestHost groups_host(Keys().text("煮物\r"));
  EXPECT_TRUE(run(groups_host, ryorigroup));
  EXPECT_EQ(get("環境設定.DAT"), crlf({"1", "煮物"}));
  EXPECT_TRUE(std::filesystem::is_directory(pc::host_path("data\\煮物")));
  EXPECT_TRUE(screen_has(u8"料理ｸﾞﾙｰﾌﾟ1 煮物新規作成"));

  // A new dish in it: INS, a search by text, the second match, 75 g; TAB renames it.
  TestHost host(Keys()
                    .text("1\r")
                    .key(Key::Ins)
                    .text("食品1\r")
                    .key(Key::Down)
                    .text("\r")
                    .key(Key::Esc)
                    .key(Key::Up)
                    .text("75\t肉じゃが*\r\r\033"));
  EXPECT_TRUE(run(host, ryorishinki));
  EXPECT_EQ(get("煮物\\料理一覧.DAT"), crlf({"1,肉じゃが*"}));
  EXPECT_EQ(get("煮物\\1.RYO"), crlf({"0010"}));
  EXPECT_EQ(get("煮物\\1.BAI"), crlf({"0.750000"}));
}

TEST_F(DishCommands, ANewDishStartsEmptyAndTakesTheFoodAtRowZero) {
  dish_list("主菜", {"1,ハンバーグ*"});
  TestHost host(Keys().text("2\r").key(Key::Ins).text("12\r").key(Key::Esc).text("\r\033"));
  EXPECT_TRUE(run(host, ryorishinki));
  EXPECT_EQ(get("主菜\\料理一覧.DAT"), crlf({"1,ハンバーグ*", "2,料理名未登録"}));
  EXPECT_EQ(get("主菜\\2.RYO"), crlf({"0012"}));
  EXPECT_EQ(get("主菜\\2.BAI"), crlf({"1.000000"}));
}

TEST_F(DishCommands, TheNameFieldKeepsTheEntryWithinItsThirtyNineBytes) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 12; ++i) entries.push_back(std::to_string(i) + ",料理" + std::to_string(i));
  dish_list("主菜", entries);
  dish("主菜", 12, {{1, 100}});
  TestHost host(Keys().text("2\r12\r\t").text(std::string(40, 'a')).text("\r\033\033"));
  EXPECT_TRUE(run(host, ryoritese));
  EXPECT_EQ(lines_of("主菜\\料理一覧.DAT")[11], "12," + std::string(36, 'a'));
}

TEST_F(DishCommands, ARenameLeftWithEscIsNotSavedWithTheNextDish) {
  dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
  dish("主菜", 1, {{1, 100}});
  dish("主菜", 2, {{2, 100}});
  // Dish 1 renamed and left; dish 2 renamed and saved.
  TestHost host(Keys().text("2\r1\r\t煮込み\r\033").text("2\r\t塩焼き\r\r\033\033"));
  EXPECT_TRUE(run(host, ryoritese));
  EXPECT_EQ(get("主菜\\料理一覧.DAT"), crlf({"1,ハンバーグ*", "2,塩焼き"}));
}

TEST_F(DishCommands, AnUnnamedGroupAndAPositionBeyondTheListTakeNoDish) {
  groups({"主食", "", "汁物"});
  dish_list("汁物", {"1,みそ汁"});
  dish("汁物", 1, {{1, 100}});
  TestHost host(Keys().text("2\r9\r\033"));
  EXPECT_TRUE(run(host, ryorishinki));
  EXPECT_FALSE(exists("料理一覧.DAT"));
  EXPECT_FALSE(exists("1.RYO"));
  // In 料理訂正 Return beyond the list opens nothing and saves nothing.
  TestHost tese(Keys().text("3\r5\r\033\033"));
  EXPECT_TRUE(run(tese, ryoritese));
  EXPECT_FALSE(exists("汁物\\5.RYO"));
  EXPECT_EQ(get("汁物\\料理一覧.DAT"), crlf({"1,みそ汁"}));
}

TEST_F(DishCommands, AGroupOfFiftyDishesTakesNoNewOne) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 50; ++i) entries.push_back(std::to_string(i) + ",料理" + std::to_string(i));
  dish_list("主菜", entries);
  TestHost host(Keys().text("2\r\033"));
  EXPECT_TRUE(run(host, ryorishinki));
  EXPECT_TRUE(paused_on(host, u8"data\\主菜\\料理一覧.DATは50行までです"));
  EXPECT_EQ(lines_of("主菜\\料理一覧.DAT").size(), 50u);
  EXPECT_FALSE(exists("主菜\\51.RYO"));
}

// A list refused for its length is said and stays as it is: no editor opens on it, and
// no new dish is numbered as if the list were empty.
TEST_F(DishCommands, AListRefusedForItsLengthIsNeverWritten) {
  std::vector<std::string> groups_51 = {"51"};
  for (int i = 1; i <= 51; ++i) groups_51.push_back("G" + std::to_string(i));
  put("環境設定.DAT", crlf(groups_51));
  const std::string group_list = get("環境設定.DAT");
  TestHost editor(Keys().text("\r"));
  EXPECT_TRUE(run(editor, ryorigroup));
  EXPECT_TRUE(paused_on(editor, u8"data\\環境設定.DATは50行までです"));
  EXPECT_EQ(get("環境設定.DAT"), group_list);
  EXPECT_EQ(editor.keys_left(), 1u) << "the editor never opened";

  groups({"主食", "主菜"});
  std::vector<std::string> entries;
  for (int i = 1; i <= 51; ++i) entries.push_back(std::to_string(i) + ",料理" + std::to_string(i));
  dish_list("主菜", entries);
  dish("主菜", 1, {{1, 100}});
  const std::string dish_list_bytes = get("主菜\\料理一覧.DAT");
  TestHost host(Keys().text("2\r\033"));
  EXPECT_TRUE(run(host, ryorishinki));
  EXPECT_TRUE(paused_on(host, u8"data\\主菜\\料理一覧.DATは50行までです"));
  EXPECT_EQ(get("主菜\\料理一覧.DAT"), dish_list_bytes);
  EXPECT_EQ(get("主菜\\1.RYO"), crlf({"0001"}));
}

// A name of nine or ten bytes (the file allows ten) is kept when the cursor only passes
// its field; the group's folder keeps its name.
TEST_F(DishCommands, ALongGroupNameIsKeptUnlessTypedIn) {
  groups({"ABCDEFGHIJ", "123456789", "主食"});
  TestHost host(Keys().key(Key::Down, 2).text("\r"));
  EXPECT_TRUE(run(host, ryorigroup));
  EXPECT_EQ(get("環境設定.DAT"), crlf({"3", "ABCDEFGHIJ", "123456789", "主食"}));
  TestHost typed(Keys().text("x\r"));
  EXPECT_TRUE(run(typed, ryorigroup));
  EXPECT_EQ(get("環境設定.DAT"), crlf({"3", "xBCDEFGH", "123456789", "主食"}));
}

TEST_F(DishCommands, ADishThatCannotBeOpenedGoesBackToTheChoice) {
  dish_list("主菜", {"1,ハンバーグ*", "2,焼き魚"});
  dish("主菜", 1, {{1, 100}});
  std::vector<RyoriKitchen::Row> sixty(60, {1, 100});
  dish("主菜", 2, sixty);
  std::filesystem::remove(pc::host_path("data\\主菜\\1.BAI"));
  // Each choice comes back: ESC then leaves the dish and the group choices.
  TestHost host(Keys().text("2\r1\r2\r\033\033"));
  EXPECT_TRUE(run(host, ryoritese));
  EXPECT_TRUE(paused_on(host, u8"data\\主菜\\1.BAIはありません."));
  EXPECT_TRUE(paused_on(host, u8"60以内の食品数になるようにしてください"));
  EXPECT_EQ(get("主菜\\料理一覧.DAT"), crlf({"1,ハンバーグ*", "2,焼き魚"}));
}

}  // namespace
