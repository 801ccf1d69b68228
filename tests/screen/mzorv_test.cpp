/*
 * Runs mzorv_main on scripted keys and checks the screen it leaves, the commands it hands to the
 * host and the way it stops. The TestHost has to exist before pc::test::run is called, because it
 * holds the keys. A run that uses up its keys comes back dry, while choosing item 4 comes back
 * ended with a status. Several tests finish by comparing the top six rows with kMenu, to show that
 * the menu was drawn again.
 */
#include "mzorv/mzorv.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

std::vector<std::string> menu_lines() {
  auto lines = pc::test::screen_lines();
  return {lines.begin(), lines.begin() + 6};
}

// Rows 0 to 5 of the screen. The items begin on row 2, so item n stands on row n + 1.
const std::vector<std::string> kMenu = {
    u8(u8"栄養計算 <VAXEL>"), u8(u8" [メインﾒﾆｭｰ]"), u8(u8" 1 食品･料理･献立関連"), u8(u8" 2 集計･注文関連"),
    u8(u8" 3 MSDOS"),        u8(u8" 4 終了"),
};

TEST(Launcher, ShowsTitleAndMenuWithFirstItemHighlighted) {
  TestHost host;
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  EXPECT_EQ(menu_lines(), kMenu);
  const uint8_t reverse_white = pc::attr::kWhite | pc::attr::kReverse;
  for (int x = 1; x < 8; ++x) EXPECT_EQ(pc::screen().at(x, 2).attr, reverse_white) << x;
  EXPECT_EQ(pc::screen().at(1, 3).attr, pc::attr::kWhite);
  EXPECT_EQ(pc::attr::colour(pc::screen().at(1, 1).attr), 4);  // green title
}

TEST(Launcher, StartsTheProgramsByNameAndComesBackOnTheSameItem) {
  // The menu comes back on item 2 after "zorvut", so a single Up reaches item 1 and Return starts
  // "zorv".
  TestHost host(Keys().text("2\r").key(Key::Up).text("\r"));
  // The child writes on the screen to prove that the menu wipes it, and its result of 1 does not
  // stop the launcher.
  host.on_command = [](const std::string&) {
    pc::con_puts("child output");
    return 1;
  };
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  EXPECT_EQ(host.commands, (std::vector<std::string>{"zorvut", "zorv"}));
  EXPECT_EQ(menu_lines(), kMenu);
  EXPECT_FALSE(pc::test::screen_has(u8"child output"));
  EXPECT_EQ(pc::screen().at(1, 2).attr & pc::attr::kReverse, pc::attr::kReverse);  // item 1 again
}

TEST(Launcher, EscOnlyRedrawsTheMenu) {
  TestHost host(Keys().text("\033\033"));
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  EXPECT_TRUE(host.commands.empty());
  EXPECT_EQ(menu_lines(), kMenu);
}

TEST(Launcher, CommandLoopRunsLinesUntilExitInAnyCase) {
  // "EXIT " with its trailing space is run as a command. "Exit" leaves the loop, and the second 3
  // opens it again for "exit".
  TestHost host(Keys().text("3\r").text("echo hi\r").text("EXIT \r").text("Exit\r").text("3\r").text("exit\r"));
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  EXPECT_EQ(host.commands, (std::vector<std::string>{"echo hi", "EXIT "}));
  EXPECT_EQ(menu_lines(), kMenu);
}

TEST(Launcher, CommandPromptAndEchoedLine) {
  // The BS rubs out the l before X is typed. With no Return, the keys run out while the prompt
  // still waits.
  TestHost host(Keys().text("3\r").text("ls -l\bX"));
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  EXPECT_EQ(pc::test::screen_line(1), u8(u8" ｺﾏﾝﾄﾞを入力してください(EXITで終了)>ls -X"));
  EXPECT_TRUE(pc::console().cursor_visible());
}

TEST(Launcher, LongCommandLinesAreRunWhole) {
  // Of the 83 characters typed the field keeps the first 80, so the three b's never reach the
  // command.
  const std::string line(80, 'a');
  TestHost host(Keys().text("3\r").text(line + "bbb\r"));
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], line);
}

TEST(Launcher, JapaneseCommandLinesKeepTheirCharacters) {
  TestHost host(Keys().text("3\r").utf8(u8"echo 献立\bX\r"));
  EXPECT_TRUE(pc::test::run(mzorv_main).dry);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], "echo 献X");  // one BS rubs out the whole double-byte character
}

TEST(Launcher, QuitsWithTheFarewellBelowTheMenu) {
  TestHost host(Keys().text("4\r"));
  const auto r = pc::test::run(mzorv_main);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(menu_lines(), kMenu);
  EXPECT_EQ(pc::test::screen_line(6), u8(u8"おつかれさま!"));
}

}  // namespace
