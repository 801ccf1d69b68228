#include "common/cmrname.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/utility/plan_kitchen.h"

namespace {

using pc::test::TestHost;
using pc::test::u8;

class PlanList : public PlanKitchen {};

int sign(int v) { return (v > 0) - (v < 0); }

TEST(SortFunction, OrdersByDateThenBreakfastLunchDinner) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"AG000101", "AG991231", -1},  // dates as text: year 00 before year 99
      {"BG950201", "AG950202", -1}, {"AG950201", "HG950201", -1}, {"AG950201", "BG950201", -1},
      {"HG950201", "BG950201", -1}, {"HZ950201", "HA950201", -1},  // two lunches: the higher second character first
      {"BZ950201", "BA950201", -1}, {"AA950201", "AZ950201", -1},  // two breakfasts: the lower first
      {"HG950201", "HG950201", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(sort_function(c.a, c.b)), c.order) << c.a << " " << c.b;
    EXPECT_EQ(sign(sort_function(c.b, c.a)), -c.order) << c.b << " " << c.a;
  }
}

TEST_F(PlanList, SortsOnlyTheListedEntries) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> sorted;
  } cases[] = {
      {{"BG950201", "HG950201", "AG950201"}, {"AG950201", "HG950201", "BG950201"}},
      {{"HA950201", "AG950202", "HZ950201", "AB950201", "AA950201"},
       {"AA950201", "AB950201", "HZ950201", "HA950201", "AG950202"}},
      {{"HG991231", "HG000101", "BG950315"}, {"HG000101", "BG950315", "HG991231"}},
      {{"HG950201"}, {"HG950201"}},
      // A name before "A" makes the order a cycle: the result is the steps', not a sort's.
      {{"0S950201", "AS950201", "BS950201"}, {"BS950201", "0S950201", "AS950201"}},
      {{"BS950201", "0S950201", "AS950201"}, {"AS950201", "BS950201", "0S950201"}},
  };
  for (const auto& c : cases) {
    cmrname[c.names.size()] = "AA000000";  // left from an earlier, longer search
    list(c.names);
    csort();
    EXPECT_EQ(listed(), c.sorted);
    EXPECT_EQ(std::string(cmrname[c.names.size()]), "AA000000");
  }
}

// Lists of meals on a few dates, and names shorter than a date or before "A", against
// the steps run on the names themselves.
TEST_F(PlanList, SortsAsEveryNameAgainstEveryName) {
  const char* meals[] = {"AS", "AG", "BS", "HS", "HZ", "0S", "aS"};
  const char* dates[] = {"950201", "950202", "950115", "000101", "9502", "", "95020"};
  std::mt19937 random(93);
  for (int run = 0; run < 200; ++run) {
    std::vector<std::string> names(1 + random() % kCmrNameMax);
    for (std::string& name : names) name = std::string(meals[random() % 7]) + dates[random() % (run % 2 == 0 ? 3 : 7)];
    std::vector<std::string> stepped = names;
    for (std::string& a : stepped) {
      for (std::string& b : stepped) {
        if (sort_function(a, b) < 0) a.swap(b);
      }
    }
    list(names);
    csort();
    ASSERT_EQ(listed(), stepped);
  }
}

TEST_F(PlanList, HoldsTheBaseNamesOfTheMatchingCmrFiles) {
  for (const char* file :
       {"HG950201.CMR", "ag950202.cmr", "BG950201.Cmr", "HG95020199.CMR", "HG950203.KDT", "HG950301.CMR"}) {
    cmr(file, {"1"});
  }
  TestHost host;
  EXPECT_EQ(cmrnameload("??9502*"), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"BG950201", "HG950201", "ag950202"}));
  EXPECT_EQ(cmrnameload("H?9502*"), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"HG950201"}));
  EXPECT_TRUE(host.pauses.empty());
}

// Three meals on each of the 31 days of January 1995, and one more.
std::vector<std::string> month_of_meals() {
  std::vector<std::string> names;
  for (const char* meal : {"AG", "BG", "HG"}) {
    for (int day = 1; day <= 31; ++day) {
      char name[16];
      std::snprintf(name, sizeof name, "%s9501%02d", meal, day);
      names.push_back(name);
    }
  }
  return names;
}

TEST_F(PlanList, HoldsNinetyThreePlansAndRefusesTheNinetyFourth) {
  std::vector<std::string> names = month_of_meals();
  plans(names);
  TestHost full;
  EXPECT_EQ(cmrnameload("??9501*"), 0);
  EXPECT_EQ(listed(), names);
  EXPECT_EQ(cmrnamesort(), 0);
  EXPECT_TRUE(full.pauses.empty());

  plans({"HX950131"});
  TestHost over;
  locate(0, 20, 0);
  EXPECT_EQ(cmrnameload("??9501*"), 1);
  EXPECT_EQ(listed(), names);  // the first 93 in the listing's order; HX950131 comes last
  EXPECT_EQ(over.pauses, std::vector<int>{1});
  EXPECT_EQ(pc::test::screen_line(20), u8(u8"検索結果が93を越えました."));
}

TEST_F(PlanList, NoMatchIsSaidAndKeepsTheList) {
  plans({"HG950201"});
  list({"AG940101", "HG940101"});
  TestHost host;
  EXPECT_EQ(cmrnameload("??9912*"), 1);
  EXPECT_EQ(shown_at(37, 14), u8(u8"??9912*で検索しても該当ﾌｧｲﾙありません"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"AG940101", "HG940101"}));
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_EQ(cmrnameload("A?9912"), 1);  // shorter: nothing of the longer one stays after it
  EXPECT_EQ(shown_at(37, 14), u8(u8"A?9912で検索しても該当ﾌｧｲﾙありません"));
}

TEST_F(PlanList, APatternStaysInsideKondate) {
  put("HG950201.CMR", "1\r\n");  // beside KONDATE\, in the data directory itself
  plans({"HG950202"});
  list({"AG940101"});
  for (const char* pattern : {"..\\*", "..\\HG*", "a/b*", "C:*", "\x01*"}) {
    TestHost host;
    EXPECT_EQ(cmrnameload(pattern), 1) << pattern;
    EXPECT_EQ(listed(), std::vector<std::string>{"AG940101"}) << pattern;
    EXPECT_EQ(host.pauses, std::vector<int>{2}) << pattern;
    EXPECT_TRUE(paused_on(host, u8"は名前に使えません")) << pattern;
  }
}

TEST_F(PlanList, SaysPlansOfOneMealAndDateOnly) {
  const struct {
    std::vector<std::string> names;
    std::u8string message;  // empty: no pair
  } cases[] = {
      {{"A1910401", "A2910401"}, u8"A1910401とA2910401のどちらか削除必要"},
      {{"A1910401", "A1910501"}, u8""},  // one day of two months
      {{"B1950201", "B1960201"}, u8""},  // one day of two years
      {{"H1950201", "HX950201"}, u8"HX950201とH1950201のどちらか削除必要"},
      {{"A1950201", "H1950201", "B1950201"}, u8""},
      {{"HA950201", "BG950201", "HB950201"}, u8"HB950201とHA950201のどちらか削除必要"},
  };
  for (const auto& c : cases) {
    TestHost host;
    list(c.names);
    EXPECT_EQ(cmrnamesort(), c.message.empty() ? 0 : 1) << c.names[0];
    EXPECT_EQ(shown_at(37, 15), u8(c.message)) << c.names[0];
  }
}

TEST_F(PlanList, ACountBeyondTheTableStaysInIt) {
  list({"HG950201"});
  cmrmax = 500;
  EXPECT_EQ(cmrcount(), kCmrNameMax);
  cmrmax = -3;
  EXPECT_EQ(cmrcount(), 0);
}

}  // namespace
