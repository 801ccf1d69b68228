/*
 * Runs the graph program end to end on a small data directory and checks the text screen, the
 * graphics plane, the SVG files and the exit status; two plain tests at the end call its
 * formatting and averaging functions directly. An end-to-end test first writes its input files,
 * then scripts the keys in a TestHost and hands that to run_kurvex, and reads the screen once the
 * run has ended. The inputs must be in place before the run. Bars are checked through plane_, a
 * copy the fixture takes while the program waits for a key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "kurvex/gurafu.h"
#include "kurvex/kurvex.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/testhost.h"
#include "tests/utility/plan_kitchen.h"

using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;
using testing::HasSubstr;

namespace {

// A data directory the utility program has prepared for the graph program.
class GraphKitchen : public PlanKitchen {
 protected:

  // 25 nutrients "栄養1" ... of format 6.1; those of marked (1-based) carry the "G".
  static void names(const std::vector<int>& marked = {}) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 25; ++i) {
      // The marks are compared with the 1-based nutrient number, so names({1, 2}) puts the "G" on
      // 栄養1 and 栄養2.
      const bool g = std::find(marked.begin(), marked.end(), i) != marked.end();
      lines.push_back("栄養" + std::to_string(i) + " 6.1 " + std::to_string(i) + " Y " + (g ? "G" : "100"));
    }
    // A 26th line follows the nutrients, with a format of its own; the loop above stops at 25, so
    // a caller cannot mark it.
    lines.push_back("廃棄率 5.1 26 Y 100");
    mname(lines);
  }
  // 25 values, the first ones given, the rest 1.
  static std::vector<std::string> values(const std::vector<std::string>& first) {
    std::vector<std::string> lines = first;
    // Pads to exactly 25 lines: values({"2"}) is a "2" followed by 24 times "1". A longer list
    // would be cut to 25.
    lines.resize(25, "1");
    return lines;
  }
  static void selection(const std::string& line) { put("GRAPHFLG.TMP", line + "\r\n"); }

  // The graphics plane is cleared as the program ends: what it showed is kept at each key.
  pc::test::RunResult run_kurvex(TestHost& host, std::function<void()> at_key = [] {}) {
    // The plane is copied before at_key runs, and each wait overwrites the copy of the one before.
    // at_key is captured by value because the callback stays in the host after this function has
    // returned.
    host.on_key_wait = [this, at_key] {
      plane_ = pc::screen().plane();
      at_key();
    };
    return pc::test::run([] { kurvex_main(); });
  }
  // Holds the plane of the last key wait. A run that never waits for a key would leave the
  // rectangles of the run before it here.
  std::vector<pc::PlaneRect> plane_;

  static std::vector<std::string> svg_files() {
    std::vector<std::string> found;
    if (!std::filesystem::exists(pc::kPrintFolder)) return found;
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) found.push_back(e.path().filename());
    // A directory iterator gives its entries in no fixed order, so they are sorted to be
    // comparable with a literal list.
    std::sort(found.begin(), found.end());
    return found;
  }
  // The widths of the SVG's bars, in drawing order.
  static std::vector<double> svg_bars(const std::string& svg) {
    std::vector<double> widths;
    // "[^>]*" keeps the match inside one tag, and the blank before "width" keeps attributes such
    // as stroke-width from matching.
    const std::regex bar("<rect class=\"bou\"[^>]* width=\"([0-9.]+)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), bar), end; it != end; ++it) widths.push_back(std::stod((*it)[1]));
    return widths;
  }
};

// Three nutrients at 50, 100 and 150 % of the day's standard, one without a standard.
class MonthGraph : public GraphKitchen {
 protected:
  // The base comes first, since it prepares the directory the files are put into. The ratios
  // follow from the two value files: 50/100, 200/200 and 450/300; the fourth standard is 0, which
  // the chart shows as 基準なし.
  void SetUp() override {
    GraphKitchen::SetUp();
    names({1, 2, 3, 4});
    selection("2610");
    put("MAVG.DAT", crlf(values({"50.000000", "200.000000", "450.000000", "7.000000"})));
    put("KURVEX.DAT", crlf(values({"100", "200", "300", "0"})));
  }
};

TEST_F(MonthGraph, ShowsTheMarkedNutrientsAgainstTheDaysStandards) {
  TestHost host(Keys().text("\033"));
  const auto result = run_kurvex(host);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(pc::test::screen_line(0), u8(u8"栄養素グラフ  2610  26年10月の一日平均  基準:１日栄養素基準"));
  EXPECT_EQ(pc::test::screen_cells(0, 2, 39), u8(u8"栄養1               50.0     100.0  50%"));
  EXPECT_EQ(pc::test::screen_cells(0, 3, 39), u8(u8"栄養2              200.0     200.0 100%"));
  EXPECT_EQ(pc::test::screen_cells(0, 4, 39), u8(u8"栄養3              450.0     300.0 150%"));
  EXPECT_EQ(pc::test::screen_line(5), u8(u8"栄養4                7.0                  基準なし"));
  EXPECT_EQ(pc::test::screen_line(6), "");  // only the marked ones
  EXPECT_EQ(pc::test::screen_cells(60, 3, 1), u8(u8"│"));  // the 100 % line

  // Bars of 50, 100 and 150 % of the scale's 200 %, coloured by range.
  const std::vector<pc::PlaneRect>& plane = plane_;
  // Four rows but three rectangles: the row without a standard has no bar.
  ASSERT_EQ(plane.size(), 3u);
  // The bars start at text column 42, 8 pixels to a column, so at 336. 100 % is 144 pixels long
  // and ends at 480, which is column 60, where the vertical line was checked above.
  const int x1 = 42 * 8;
  // The right edge is inclusive, hence the -1: 50 % is 72 pixels, from 336 to 407. Rows are 16
  // pixels high, so text row 2 has its bar from 35 to 44.
  EXPECT_EQ(plane[0], (pc::PlaneRect{x1, 2 * 16 + 3, x1 + 72 - 1, 2 * 16 + 12, 5, 0}));
  EXPECT_EQ(plane[1], (pc::PlaneRect{x1, 3 * 16 + 3, x1 + 144 - 1, 3 * 16 + 12, 4, 0}));
  EXPECT_EQ(plane[2], (pc::PlaneRect{x1, 4 * 16 + 3, x1 + 216 - 1, 4 * 16 + 12, 2, 0}));
}

TEST_F(MonthGraph, IsAlsoWrittenAsAnSvgWithTheNamesAndTheBarsInRatio) {
  TestHost host(Keys().text("\r"));
  ASSERT_TRUE(run_kurvex(host).ended);
  ASSERT_EQ(svg_files(), std::vector<std::string>{"graph-2610-20231114-221320.svg"});
  EXPECT_THAT(pc::test::screen_line(23), HasSubstr("SVG:print/graph-2610-20231114-221320.svg"));
  const std::string svg = get_host("print/graph-2610-20231114-221320.svg");
  for (const char8_t* name : {u8"栄養1", u8"栄養2", u8"栄養3", u8"栄養4", u8"基準なし", u8"26年10月の一日平均"}) {
    EXPECT_THAT(svg, HasSubstr(u8(name)));
  }
  const std::vector<double> bars = svg_bars(svg);
  ASSERT_EQ(bars.size(), 3u);
  // Ratios are compared instead of widths, so the test does not depend on the scale of the SVG:
  // 50, 100 and 150 % must be as 1 to 2 to 3.
  EXPECT_DOUBLE_EQ(bars[1], 2 * bars[0]);
  EXPECT_DOUBLE_EQ(bars[2], 3 * bars[0]);

  // A second chart of the same second gets a name of its own.
  TestHost again(Keys().text("\r"));
  ASSERT_TRUE(run_kurvex(again).ended);
  // The "-2" name sorts first because "-" comes before "." in ASCII.
  EXPECT_EQ(svg_files(), (std::vector<std::string>{"graph-2610-20231114-221320-2.svg", "graph-2610-20231114-221320.svg"}));
}

TEST_F(MonthGraph, AnSvgThatCannotBeWrittenIsSaidAndTheChartStillShows) {
  // A plain file takes the folder's name, so no chart can be created below it. The run must still
  // end with status 0 and draw its three bars.
  put_host(pc::kPrintFolder, "a file where the folder should be");
  TestHost host(Keys().text("\r"));
  const auto result = run_kurvex(host);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(pc::test::screen_line(23), HasSubstr(u8(u8"に書き込めません")));
  EXPECT_EQ(plane_.size(), 3u);
}

TEST_F(MonthGraph, WithoutItsStandardsFileShowsValuesWithoutBars) {
  // SetUp has written the file, so it is taken away again here. Unlike missing month values,
  // missing standards do not stop the chart: the status stays 0 and each marked row reads 基準なし.
  std::filesystem::remove(pc::host_path("data\\KURVEX.DAT"));
  TestHost host(Keys().text("\r"));
  const auto result = run_kurvex(host);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(pc::test::screen_line(22), HasSubstr(u8(u8"KURVEX.DATがありません:基準なし")));
  EXPECT_EQ(pc::test::screen_line(3), u8(u8"栄養2              200.0                  基準なし"));
  EXPECT_TRUE(plane_.empty());
}

TEST_F(GraphKitchen, WithoutMarksShowsAllNutrientsPageByPage) {
  // With 25 nutrients and 20 rows to a page, the second page starts at 栄養21 and is the last one.
  names();
  selection("2610");
  put("MAVG.DAT", crlf(values({})));
  put("KURVEX.DAT", crlf(values({"2"})));
  const struct {
    const char* what;
    std::vector<pc::KeyEvent> keys;
    const char8_t* first_row;
    const char8_t* page;
  } cases[] = {
      {"first page", Keys().text("\r"), u8"栄養1", u8"1/2頁"},
      {"roll up", Keys().key(pc::Key::RollUp).text("\r"), u8"栄養21", u8"2/2頁"},
      {"not past the last", Keys().key(pc::Key::RollUp, 2).text("\r"), u8"栄養21", u8"2/2頁"},
      {"roll down again", Keys().key(pc::Key::RollUp).key(pc::Key::RollDown, 2).text("\r"), u8"栄養1", u8"1/2頁"},
  };
  for (const auto& c : cases) {
    TestHost host(c.keys);
    ASSERT_TRUE(run_kurvex(host).ended) << c.what;
    // Six cells are read but cut to the length of the expected name, because 栄養1 fills five of
    // them and 栄養21 all six.
    EXPECT_EQ(pc::test::screen_cells(0, 2, 6).substr(0, u8(c.first_row).size()), u8(c.first_row)) << c.what;
    EXPECT_THAT(pc::test::screen_line(22), HasSubstr(u8(c.page))) << c.what;
  }
}

TEST_F(GraphKitchen, TheHelpSaysWhatTheMarkAlsoMeans) {
  names();
  selection("2610");
  put("MAVG.DAT", crlf(values({})));
  std::vector<std::string> screens;
  TestHost host(Keys().key(pc::Key::F1).text("x\033"));
  ASSERT_TRUE(run_kurvex(host, [&] { screens.push_back(pc::test::screen_text()); }).ended);
  // One screen for each key waited for: the chart before F1, the help before "x", and the chart
  // again before Escape.
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_THAT(screens[1], HasSubstr(u8(u8"「*」の付いた料理ではその栄養素が失われます。")));
  EXPECT_THAT(screens[2], testing::Not(HasSubstr(u8(u8"G印について\n"))));
}

// Plans of one date make a day against KURVEX.DAT, plans of separate dates are meals
// against XGRAPH.DAT; MAVG.DAT, in either layout, has no say in a plan pattern.
TEST_F(GraphKitchen, APatternIsComputedFromThePlansWhateverMavgHolds) {
  names({1});
  // The two standards differ, so the row also shows which file was used. For the day 261010, 300 +
  // 500 = 800 is 80 % of 1000; the three days give 1400 / 3 = 466.7; the three H plans give 1100 /
  // 3 = 366.7, or 92 % of 400.
  put("KURVEX.DAT", crlf(values({"1000"})));
  put("XGRAPH.DAT", crlf(values({"400"})));
  cmr("AS261010.CMR", values({"300"}));
  cmr("HS261010.CMR", values({"500"}));
  cmr("HS261011.CMR", values({"200"}));
  cmr("HS261012.CMR", values({"400"}));
  // 9999 occurs in none of the expected rows, so a value taken from MAVG.DAT would show at once.
  const std::string month_layout = crlf(values({"9999"}));
  const std::string search_layout = "9999.000000,1.000000,1.000000\r\n";
  const struct {
    const char* pattern;
    const char8_t* title;
    const char8_t* row;
  } cases[] = {
      {"??261010", u8"栄養素グラフ  ??261010  1日の一日平均  基準:１日栄養素基準", u8"栄養1              800.0    1000.0  80%"},
      {"??2610*", u8"栄養素グラフ  ??2610*  3日の一日平均  基準:１日栄養素基準", u8"栄養1              466.7    1000.0  47%"},
      {"H?2610*", u8"栄養素グラフ  H?2610*  3献立の一食平均  基準:１食栄養素基準", u8"栄養1              366.7     400.0  92%"},
  };
  for (const std::string& stale : {month_layout, search_layout}) {
    put("MAVG.DAT", stale);
    for (const auto& c : cases) {
      selection(c.pattern);
      TestHost host(Keys().text("\r"));
      const auto result = run_kurvex(host);
      ASSERT_TRUE(result.ended) << c.pattern;
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(pc::test::screen_line(0), u8(c.title)) << c.pattern;
      EXPECT_EQ(pc::test::screen_cells(0, 2, 39), u8(c.row)) << c.pattern;
    }
  }
}

// Every input missing or broken: its message on the graph program's own screen, a key,
// and status 1 where nothing can be drawn at all.
TEST_F(GraphKitchen, MissingOrBrokenInputsAreSaidAndWaitForAKey) {
  // The cases with a plan pattern end with status 0, those with an unusable selection, name or
  // month file with 1.
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char8_t* message;
    int status;
  } cases[] = {
      {"no selection", [] { std::filesystem::remove(pc::host_path("data\\GRAPHFLG.TMP")); },
       u8"data\\GRAPHFLG.TMPがありません", 1},
      {"empty selection", [] { put("GRAPHFLG.TMP", ""); }, u8"data\\GRAPHFLG.TMPが読めません", 1},
      {"selection a folder", [] { std::filesystem::remove(pc::host_path("data\\GRAPHFLG.TMP")); folder("GRAPHFLG.TMP"); },
       u8"data\\GRAPHFLG.TMPが読めません", 1},
      {"names a folder", [] { std::filesystem::remove(pc::host_path("data\\MNAME.DAT")); folder("MNAME.DAT"); },
       u8"data\\MNAME.DATが読めません", 1},
      {"no names", [] { std::filesystem::remove(pc::host_path("data\\MNAME.DAT")); }, u8"data\\MNAME.DATがありません", 1},
      {"no month values", [] { std::filesystem::remove(pc::host_path("data\\MAVG.DAT")); },
       u8"data\\MAVG.DATがありません", 1},
      {"a search's values", [] { put("MAVG.DAT", "1.0,2.0,3.0\r\n"); },
       u8"data\\MAVG.DATは月グラフの形(1行に1つの値で25行)ではありません", 1},
      {"24 values", [] { put("MAVG.DAT", crlf(std::vector<std::string>(24, "1"))); }, u8"ではありません", 1},
      {"no number", [] { put("MAVG.DAT", crlf(values({"1", "nan"}))); }, u8"ではありません", 1},
      {"no plan", [] { selection("??2611*"); }, u8"??2611*で検索しても該当ﾌｧｲﾙありません", 0},
      {"out of KONDATE", [] { selection("..\\*"); }, u8"..\\*", 0},
      {"two lunches", [] { selection("??2610*"); put("KONDATE\\HX261010.CMR", "1\r\n"); },
       u8"HX261010とHS261010のどちらか削除必要", 0},
  };
  for (const auto& c : cases) {
    // Everything a case may have spoilt is rebuilt first. remove_all is needed because an earlier
    // case can have left a folder under the file's name, where names() could not write its file.
    std::filesystem::remove_all(pc::host_path("data\\MNAME.DAT"));
    names();
    std::filesystem::remove_all(pc::host_path("data\\GRAPHFLG.TMP"));
    selection("2610");
    put("MAVG.DAT", crlf(values({})));
    std::filesystem::remove_all(pc::host_path("data\\KONDATE"));
    folder("KONDATE");
    put("KONDATE\\HS261010.CMR", "1\r\n");
    // Runs after the good inputs are in place, so that a case spoils just what it is about.
    c.prepare();
    TestHost host(Keys().text("\r"));
    const auto result = run_kurvex(host);
    ASSERT_TRUE(result.ended) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    // Exactly one wait: the message takes one key and the program ends without going on to a
    // chart.
    EXPECT_EQ(host.key_waits, 1) << c.what;
    EXPECT_THAT(pc::test::screen_text(), HasSubstr(u8(c.message))) << c.what;
    EXPECT_THAT(pc::test::screen_text(), HasSubstr(u8(u8"何かキーを押してください"))) << c.what;
    EXPECT_TRUE(plane_.empty()) << c.what;
  }
}

// The value and ratio texts, byte for byte as printf made them in the buffers they were
// made in: formats with and without flags, broken ones, halves, the infinities, values
// too long for the buffers, and random values.
TEST(ChartTexts, AreWhatPrintfWrote) {
  const char* ketas[] = {"6.1", "5.0", "7.2", "9.3", "4", ".2", " 6.1", "-6.1", "+5.0", "06.1", "", "abc", "6.1.1", "99.99"};
  std::vector<double> values = {0,     -0.0,  0.05,   0.15,   0.25, 2.5,   -2.5,  0.5,   1.5,    999.95, 1e15,
                                1e300, -1e300, 9999.0, 1e-300, 5e-7, 49.5, 50.5, -0.4, INFINITY, -INFINITY, NAN};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(25);
  for (int i = 0; i < 2000; ++i) {
    // Magnitudes run from 2^-20 to 2^59. The cast comes before the subtraction because the
    // remainder is unsigned and would wrap below zero.
    const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 80) - 20);
    values.push_back(std::uniform_real_distribution<double>(-magnitude, magnitude)(random));
  }
  for (const double value : values) {
    char text[64];
    for (const char* keta : ketas) {
      std::snprintf(text, sizeof text, keta_format(keta).c_str(), value);
      std::string_view printed = text;
      // atai_text is expected without leading blanks. For a text that is empty or all blanks the
      // search gives npos, which min turns into the full length.
      printed.remove_prefix(std::min(printed.find_first_not_of(' '), printed.size()));
      ASSERT_EQ(atai_text(keta, value), printed) << keta << " " << value;
    }
    // The size is 16 and not that of text: a ratio is cut after 15 characters, so a value such as
    // 1e300 loses its percent sign too.
    std::snprintf(text, 16, "%4.0f%%", value);
    ASSERT_EQ(hiritu_text(value, 4), text) << value;
    std::snprintf(text, 16, "%.0f%%", value);
    ASSERT_EQ(hiritu_text(value, 0), text) << value;
  }
}

TEST(PlanAverage, DaysWhenADateHasMorePlansElseMeals) {
  // Only the first nutrient gets a value; the empty braces set the others to zero.
  auto plan = [](const char* name, float first) {
    PlanCmr p{name, {}};
    p.values[0] = first;
    return p;
  };
  // The sum is divided by the number of dates when some date has several plans, else by the number
  // of plans. In the second case (3 + 5 + 4) / 2 dates is 6; in the third (3 + 5) / 2 plans is 4.
  const struct {
    std::vector<PlanCmr> plans;
    Heikin heikin;
    int kazu;
    double first;
  } cases[] = {
      {{plan("AS261010", 3), plan("HS261010", 5)}, Heikin::Ichinichi, 1, 8},
      {{plan("AS261010", 3), plan("HS261010", 5), plan("BS261011", 4)}, Heikin::Ichinichi, 2, 6},
      {{plan("HS261010", 3), plan("HS261011", 5)}, Heikin::Ichishoku, 2, 4},
      {{plan("HS261010", 3)}, Heikin::Ichishoku, 1, 3},
      {{plan("A", 3), plan("H", 5)}, Heikin::Ichinichi, 1, 8},  // short names share the empty date
  };
  for (const auto& c : cases) {
    double values[kEiyosoMax];
    // -1 cannot be a count, so it shows if the function leaves kazu unset.
    int kazu = -1;
    EXPECT_EQ(heikin_of_plans(c.plans, values, kazu), c.heikin);
    EXPECT_EQ(kazu, c.kazu);
    EXPECT_DOUBLE_EQ(values[0], c.first);
  }
}

}  // namespace
