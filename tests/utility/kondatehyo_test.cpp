// 献立表 takes its plans as 検索平均 does: what the listing refuses starts no child and
// leaves nothing in the print folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/background.h"
#include "tests/utility/plan_kitchen.h"
#include "zorvut/kondatehyo.h"

namespace {

using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

// run() tells a return from a prompt still waiting when the keys ran out; nothing_started() then
// looks for traces of a child.
class Kondatehyo : public PlanKitchen {
 protected:
  static bool run(TestHost& host) {
    start(host);
    const pc::test::RunResult r = pc::test::run(kondatehyo);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
  static bool nothing_started() {
    // A child that was started and has already finished would not count as running, so the ended
    // ones are checked as well, and the print folder must not even exist.
    return pc::background_running() == 0 && pc::ended_background().empty() && !std::filesystem::exists(pc::kPrintFolder);
  }
};

TEST_F(Kondatehyo, TwoPlansOfOneMealAndDayEndTheCommand) {
  plans({"HG950201", "HG950203", "HX950203"});
  // HX950203 and HG950203 are two lunches of one day. The script holds no key after the Return, so
  // the command must end by itself.
  TestHost host(Keys().text("H?9502*\r"));
  EXPECT_TRUE(run(host));
  EXPECT_EQ(shown_at(37, 15), u8(u8"HX950203とHG950203のどちらか削除必要"));
  EXPECT_TRUE(nothing_started());
}

TEST_F(Kondatehyo, APatternTheListingRefusesAsksAgainAndAnEmptyOneLeaves) {
  plans({"HG950201"});
  for (const char* typed : {"??9912*", "..\\*"}) {
    TestHost host(Keys().text(std::string(typed) + "\r"));
    EXPECT_FALSE(run(host)) << typed;
    EXPECT_TRUE(shown_at(37, 2).starts_with(u8(u8"??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>"))) << typed;
    EXPECT_TRUE(nothing_started()) << typed;
  }
  // A bare Return is the way out of the prompt, so here the command does return, again without a
  // child.
  TestHost leave(Keys().text("\r"));
  EXPECT_TRUE(run(leave));
  EXPECT_TRUE(nothing_started());
}

}  // namespace
