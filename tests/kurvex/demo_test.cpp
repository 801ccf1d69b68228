#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cmrname.h"
#include "kurvex/kurvex.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"

using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

namespace {

// The demo kitchen, as mkdemo builds it.
class DemoGraph : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    std::filesystem::remove_all("data");
    const std::string command = std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo data >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (CmrName& name : cmrname) name.clear();
    cmrmax = -1;
  }
  // The first line of a data file as a number.
  static double first_value(const std::string& name) { return std::atof(get(name).c_str()); }
};

// A demo day (breakfast and dinner of one date), the demo's lunches and one plan: the
// title names what is averaged and against which standards, and the energy row shows the
// average of the plans' own .CMR values.
TEST_F(DemoGraph, ADaySearchAndPlanShowTheirAverageEnergy) {
  const struct {
    const char* selection;
    std::vector<const char*> plans;
    bool day;
    const char8_t* title;
  } cases[] = {
      {"??261010", {"AS261010", "BS261010"}, true, u8"栄養素グラフ  ??261010  1日の一日平均  基準:１日栄養素基準"},
      {"H?261001", {"HS261001"}, false, u8"栄養素グラフ  H?261001  1献立の一食平均  基準:１食栄養素基準"},
      {"AS26101?", {"AS261010", "AS261011", "AS261012"}, false,
       u8"栄養素グラフ  AS26101?  3献立の一食平均  基準:１食栄養素基準"},
  };
  for (const auto& c : cases) {
    put("GRAPHFLG.TMP", std::string(c.selection) + "\r\n");
    double sum = 0;
    for (const char* plan : c.plans) sum += first_value(std::string("KONDATE\\") + plan + ".CMR");
    const double energy = c.day ? sum : sum / static_cast<double>(c.plans.size());
    const double standard = first_value(c.day ? "KURVEX.DAT" : "XGRAPH.DAT");
    char row[64];
    std::snprintf(row, sizeof row, "%10.0f%10.0f%4.0f%%", energy, standard, energy / standard * 100);

    TestHost host(Keys().text("\r"));
    const auto result = pc::test::run([] { kurvex_main(); });
    ASSERT_TRUE(result.ended) << c.selection;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(pc::test::screen_line(0), u8(c.title)) << c.selection;
    EXPECT_EQ(pc::test::screen_cells(0, 2, 14), u8(u8"ｴﾈﾙｷﾞｰ（kcal）"));
    EXPECT_EQ(pc::test::screen_cells(14, 2, 25), row) << c.selection;
    EXPECT_EQ(pc::test::screen_lines().size(), 25u);
    EXPECT_THAT(pc::test::screen_line(22), testing::HasSubstr(u8(u8"1/2頁"))) << c.selection;
  }
}

}  // namespace
