// Pasted text goes into the text field that has the cursor and nowhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mzorv/mzorv.h"
#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/shokuhin.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::TestHost;

class Paste : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    mname();
    numbered_foods(30);
  }
};

// A name longer than the field: the field takes what fits and the rest never reaches
// the value table.
TEST_F(Paste, WhatDoesNotFitTheNameFieldIsDropped) {
  const std::string name = "名前" + std::string(45, '9');
  TestHost host(Keys().paste(name).text("5\r"));
  EXPECT_FALSE(pc::test::run(shokuhinshinki).dry);
  EXPECT_EQ(get("FNAME40.DAT").substr(42 * 30, 40), name.substr(0, 39) + " ");
  EXPECT_FLOAT_EQ(element_at(31).element[0], 5);
}

TEST_F(Paste, TheValueTableAndTheMenusTakeNoPaste) {
  TestHost host(Keys().text("1\r").paste("123").text("\r"));
  EXPECT_FALSE(pc::test::run(shokuhintese).dry);
  EXPECT_FLOAT_EQ(element_at(1).element[0], 1);  // as it was

  TestHost launcher(Keys().paste("3").text("\r").key(Key::Down).text("4\r"));
  EXPECT_TRUE(pc::test::run(mzorv_main).ended);
  EXPECT_TRUE(launcher.commands.size() == 1 && launcher.commands[0] == "zorv");  // item 1, not 3
}

TEST_F(Paste, LineEndsInsideAPasteDoNotSearch) {
  TestHost host(Keys().paste("食品\r2\t").text("\r"));
  EXPECT_TRUE(pc::test::run([] { sh.shokuhin_kensaku(35, 1); }).dry);
  EXPECT_EQ(pc::test::screen_line(2).substr(35), pc::test::u8(u8">食品2"));
  EXPECT_EQ(pc::test::screen_line(3).substr(35), pc::test::u8(u8"検索した結果11件です"));
}

TEST_F(Paste, TheCommandLineTakesAPasteUpToItsLength) {
  TestHost host(Keys().text("3\r").paste("echo " + std::string(100, 'x') + "\rrm -rf x").text("\rexit\r4\r"));
  EXPECT_TRUE(pc::test::run(mzorv_main).ended);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], "echo " + std::string(75, 'x'));
}

}  // namespace
