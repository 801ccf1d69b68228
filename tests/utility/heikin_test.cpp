/*
 * Drives tukiheikin and kensakuheikin with scripted keys over a month of .CMR plans and checks
 * what they leave behind. Flag 0 leads through print.tmp to a printed report, flag 1 through
 * GRAPHFLG.TMP and MAVG.DAT to the program KURVEX. The fixture writes plans and nutrient names,
 * run() plays the keys, and the tests then read jobs, data files and screen, partly against stored
 * expected files. Averages also stay in the globals element and elementheikin, which the set-up
 * therefore overwrites first. The last test calls the loading and writing functions directly, on a
 * list set by hand.
 */
#include "zorvut/heikin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/diskfull.h"
#include "tests/support/opens.h"
#include "tests/utility/plan_kitchen.h"

namespace {

using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

// run() tells a command that came back from one still asking when its keys ran out. The tests use
// both outcomes, the second to show that a bad entry is asked for again.
class Averages : public PlanKitchen {
 protected:
  void SetUp() override {
    PlanKitchen::SetUp();
    // -1 marks a cell the command has not written. The twenty-lunch test expects 0 for breakfast
    // and dinner; starting from 0 it would pass even if nothing had been stored there.
    for (auto& meal : element) std::fill(std::begin(meal), std::end(meal), -1.0f);
    std::fill(std::begin(elementheikin), std::end(elementheikin), -1.0f);
  }

  // Names that are cut inside and outside a character, a bad format and one with a flag;
  // nutrients 2 and 6-25 are hidden from the searched report.
  static void fixture_names() {
    // The Y or N in the fourth field decides whether the searched report shows the nutrient. In
    // Shift-JIS the single-byte "a" shifts the two-byte characters after it to odd offsets, so a
    // cut at an even number of bytes splits one of them.
    std::vector<std::string> lines = {"エネルギー量 5.0 01 Y 100", "aカルシウム 6.1 02 N 100", "Fe 5.2 03 Y 100",
                                      "ﾀﾝﾊﾟｸ質 x 04 Y 100", "脂質 -6.1 05 Y 100"};
    // Fillers up to nutrient 25, for k = 6 the line "N6 4.1 06 N 100".
    for (int k = 6; k <= 25; ++k) {
      char line[32];
      std::snprintf(line, sizeof line, "N%d 4.1 %02d N 100", k, k);
      lines.push_back(line);
    }
    lines.push_back("廃棄率 5.1 26 Y 100");
    lines.push_back("食品群 5.0 27 Y 100");
    mname(lines);
  }

  // February 1995: two breakfasts, three lunches (one of them short, one with a long line
  // and values that are no numbers), a dinner; a name too long and another month beside.
  static void fixture_month() {
    fixture_names();
    // The print origin: 2 lines down and 4 columns in, which without_origin() takes off again.
    put("GYORETU.DAT", crlf({"2", "4"}));
    std::vector<std::string> ones(20, "1"), twos(20, "2"), threes(20, "3");
    // Six values for 25 nutrients: from the seventh on this plan adds 0, yet it still counts as a
    // breakfast in the divisor.
    cmr("AG950201.CMR", {"300.75", "1.25", "2.5", "4", "5", "6"});
    cmr("AG950202.CMR", with({"100.25", "3", "1.5", "abc", "-5"}, ones));
    cmr("HG950201.CMR", with({"600", "10", "3.25", "100", "7.5"}, twos));
    cmr("HS950202.cmr", {"450", std::string(40, '0') + "12.5", "0", "1e2", "nan"});
    cmr("HG950203.CMR", {"720", "8", "5", "20", "2.5"});
    cmr("BG950201.CMR", with({"550.75", "12", "4", "9.5", "1"}, threes));
    // 9999 here and 8888 below lie far above the month's own values, so a plan taken in by mistake
    // would shift the averages plainly.
    cmr("HG95020199.CMR", std::vector<std::string>(25, "9999"));
    cmr("HG950301.CMR", std::vector<std::string>(25, "8888"));
  }
  static std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }

  // 20 lunches of February 1995: line k of day d's plan holds d * k.
  static void twenty_lunches() {
    mname();
    // Over the 20 plans line k sums to k * (1 + ... + 20) = 210k, an average of 10.5k: 10.5 for
    // the first nutrient, 262.5 for the 25th.
    for (int d = 1; d <= 20; ++d) {
      std::vector<std::string> lines;
      for (int k = 1; k <= 25; ++k) lines.push_back(std::to_string(d * k));
      char name[16];
      std::snprintf(name, sizeof name, "HG9502%02d.CMR", d);
      cmr(name, lines);
    }
  }

  // The command on a key script; true when it returned to the menu.
  static bool run(void (*command)(int), int flag, TestHost& host) {
    // Today's date and the starting state come from this host's clock, so they must be set again
    // for every run, before the command.
    start(host);
    const pc::test::RunResult r = pc::test::run([&] { command(flag); });
    EXPECT_FALSE(r.ended);
    // dry means the keys ran out while the command still wanted one. A script for a command that
    // should return must therefore hold all the keys it reads.
    return !r.dry;
  }

  // The job less its print origin of 2 lines and 4 columns.
  static std::string without_origin(const std::string& job) {
    // The two origin lines take 3 bytes each, so the report proper begins at byte 6.
    std::string text = job.substr(2 * 3);
    std::string out;
    // Moves on by finding CR LF, so the job must end with one. For "    abc" and CR LF, start is 0
    // and end 9, and the 5 bytes from offset 4 are kept: "abc" with its line end.
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start) + 2;
      out += text.substr(start + 4, end - start - 4);
      start = end;
    }
    return out;
  }
};

TEST_F(Averages, AMonthOfLunchesAveragesOverItsPlans) {
  twenty_lunches();
  TestHost host(Keys().text("9502\r\r"));
  EXPECT_TRUE(run(tukiheikin, 0, host));
  for (int k = 0; k < kEiyosoMax; ++k) {
    // Multiples of a half are exact in a float, which is why the checks can ask for equality: k =
    // 0 gives 210 / 20 = 10.5.
    const float lunch = 210.0f * static_cast<float>(k + 1) / 20.0f;  // not over the 28 days
    EXPECT_EQ(element[0][k], 0.0f) << k;
    EXPECT_EQ(element[1][k], lunch) << k;
    EXPECT_EQ(element[2][k], 0.0f) << k;
    EXPECT_EQ(elementheikin[k], lunch) << k;
  }
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  // The columns are breakfast, lunch, dinner and the day, a value in seven cells and a blank.
  // Without breakfasts and dinners the day equals the lunch.
  const std::string row = std::string("  N1        ") + " " + "    0.0 " + "   10.5 " + "    0.0 " + "   10.5 ";
  EXPECT_NE(printed[0].find("\r\n" + row + "\r\n"), std::string::npos);
  EXPECT_NE(printed[0].find("\r\n  ==食数==      0     20      0     20\r\n"), std::string::npos);
  EXPECT_EQ(shown_at(37, 14), u8(u8"B?9502*で検索しても該当ﾌｧｲﾙありません"));  // over the breakfasts' one
}

// The month's plans are listed once, for all three meals, and each is read once.
TEST_F(Averages, TheMonthIsListedOnceAndEachPlanReadOnce) {
  fixture_month();
  TestHost host(Keys().text("9502\r\r"));
  // Begun after the fixture has written its files, so that those opens are not counted.
  OpenCounter opens("data/KONDATE");
  EXPECT_TRUE(run(tukiheikin, 0, host));
  const std::map<std::string, int> counted = opens.take();
  // The empty name is KONDATE itself, so its 1 is the single listing. The maps are compared whole:
  // an open of HG95020199.CMR or HG950301.CMR would add a key and fail the test.
  const std::map<std::string, int> expected = {{"", 1},
                                               {"AG950201.CMR", 1},
                                               {"AG950202.CMR", 1},
                                               {"BG950201.CMR", 1},
                                               {"HG950201.CMR", 1},
                                               {"HG950203.CMR", 1},
                                               {"HS950202.cmr", 1}};
  EXPECT_EQ(counted, expected);
}

TEST_F(Averages, TheMonthlyReportPrintsEveryNutrientFromThePrintOrigin) {
  fixture_month();
  TestHost host(Keys().text("9502\r\r"));
  EXPECT_TRUE(run(tukiheikin, 0, host));
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-月平均-9502.prn")}));
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], expected("tukiheikin.prn"));
  // Flag 0 prints and must not start the graph program.
  EXPECT_TRUE(host.commands.empty());

  // jobs() returns whatever the print folder holds, so the first report has to go before the
  // second can be counted.
  std::filesystem::remove_all(pc::kPrintFolder);
  put("GYORETU.DAT", crlf({"0", "0"}));
  TestHost again(Keys().text("9502\r\r"));
  EXPECT_TRUE(run(tukiheikin, 0, again));
  ASSERT_EQ(jobs().size(), 1u);
  // One stored report serves both origins: moving the origin may shift the text but must not
  // change it.
  EXPECT_EQ(jobs()[0], without_origin(expected("tukiheikin.prn")));
}

TEST_F(Averages, TheMonthIsFourDigits) {
  fixture_month();
  // Too short, too long, a letter among the digits, and a sign or a blank that brings the length
  // to four or five without adding a digit.
  for (const char* typed : {"950", "95021", "95a2", "-950", "9502 "}) {
    TestHost asked(Keys().text(std::string(typed) + "\r"));
    EXPECT_FALSE(run(tukiheikin, 0, asked)) << typed;  // waits for the month again
    EXPECT_TRUE(shown_at(37, 2).starts_with(u8(u8"YYMM(ﾘﾀｰﾝのみ:終了)>"))) << typed;
    EXPECT_FALSE(pc::test::screen_has(u8"該当ﾌｧｲﾙ")) << typed;
    EXPECT_TRUE(jobs().empty()) << typed;
  }
  // After the refusal 9502 is taken by itself, not joined to the 950 typed before it.
  TestHost host(Keys().text("950\r9502\r\r"));
  EXPECT_TRUE(run(tukiheikin, 0, host));
  EXPECT_EQ(jobs().size(), 1u);
  EXPECT_EQ(pc::test::screen_line(2), "");  // the prompt cleared on the way out
}

TEST_F(Averages, APrintTmpThatCannotBeWrittenPrintsNothing) {
  fixture_month();
  const struct {
    const char* name;
    bool disk_full;
  } cases[] = {{"print.tmp a folder", false}, {"a full disk", true}};
  for (const auto& c : cases) {
    // remove_all takes a file or a folder alike; the second case needs a file where the first had
    // made a folder.
    std::filesystem::remove_all("print.tmp");
    if (c.disk_full) {
      put_host("print.tmp", "old report\r\n");
    } else {
      std::filesystem::create_directory("print.tmp");
    }
    for (void (*command)(int) : {tukiheikin, kensakuheikin}) {
      TestHost host(Keys().text(command == tukiheikin ? "9502\r\r" : "?G9502*\r\r"));
      {
        // The DiskFull object lives just for the command's run and is gone before the checks below
        // read files again.
        std::optional<DiskFull> full;
        if (c.disk_full) full.emplace(100);
        EXPECT_TRUE(run(command, 0, host)) << c.name;
      }
      EXPECT_TRUE(jobs().empty()) << c.name;
      EXPECT_TRUE(paused_on(host, u8"print.tmpに書き込めません")) << c.name;
      if (c.disk_full) {
        // The old report must survive whole: a failed write may not leave print.tmp cut short or
        // empty.
        EXPECT_EQ(get_host("print.tmp"), "old report\r\n") << c.name;
      } else {
        EXPECT_TRUE(std::filesystem::is_directory("print.tmp")) << c.name;
      }
    }
  }
}

TEST_F(Averages, TheMonthlyGraphGetsTheDayValues) {
  fixture_month();
  TestHost host(Keys().text("9502\r\r"));
  EXPECT_TRUE(run(tukiheikin, 1, host));
  // KURVEX gets its selection from GRAPHFLG.TMP and its values from MAVG.DAT; if either cannot be
  // written it is not started, as a later test shows.
  EXPECT_EQ(get("GRAPHFLG.TMP"), "9502\r\n");
  EXPECT_EQ(get("MAVG.DAT"), expected("tukiheikin_MAVG.DAT"));
  EXPECT_EQ(host.commands, std::vector<std::string>{"KURVEX"});
  EXPECT_TRUE(jobs().empty());
}

TEST_F(Averages, TheSearchedReportLeavesOutHiddenNutrients) {
  fixture_month();
  TestHost host(Keys().text("?G9502*\r\r"));
  EXPECT_TRUE(run(kensakuheikin, 0, host));
  // The wildcards ? and * become _ in the printout's name, so ?G9502* gives _G9502_. GRAPHFLG.TMP
  // keeps them as typed.
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-検索平均-_G9502_.prn")}));
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], expected("kensakuheikin.prn"));
  EXPECT_EQ(pc::test::screen_cells(37, 2, 34), std::string(34, ' '));  // the prompt cleared on the way out
}

TEST_F(Averages, TheSearchedGraphGetsThePatternAsTyped) {
  fixture_month();
  TestHost host(Keys().text("?G9502*\r\r"));
  EXPECT_TRUE(run(kensakuheikin, 1, host));
  EXPECT_EQ(get("GRAPHFLG.TMP"), "?G9502*\r\n");
  EXPECT_EQ(get("MAVG.DAT"), expected("kensakuheikin_MAVG.DAT"));
  EXPECT_EQ(host.commands, std::vector<std::string>{"KURVEX"});
}

TEST_F(Averages, GraphFilesThatCannotBeWrittenStartNoGraph) {
  fixture_month();
  const struct {
    const char* broken;
    const char* kept;
    std::u8string message;
  } cases[] = {{"GRAPHFLG.TMP", "MAVG.DAT", u8"data\\GRAPHFLG.TMPに書き込めません"},
               {"MAVG.DAT", "GRAPHFLG.TMP", u8"data\\MAVG.DATに書き込めません"}};
  for (const auto& c : cases) {
    for (void (*command)(int) : {tukiheikin, kensakuheikin}) {
      std::filesystem::remove_all(pc::host_path(std::string("data\\") + c.broken));
      // A folder under the file's name makes the write fail whatever the user's rights are.
      folder(c.broken);
      put(c.kept, "old\r\n");
      TestHost host(Keys().text(command == tukiheikin ? "9502\r\r" : "?G9502*\r\r"));
      EXPECT_TRUE(run(command, 1, host)) << c.broken;
      EXPECT_TRUE(host.commands.empty()) << c.broken;
      EXPECT_TRUE(paused_on(host, c.message)) << c.broken;
      EXPECT_TRUE(std::filesystem::is_directory(pc::host_path(std::string("data\\") + c.broken))) << c.broken;
      // The reverse case has no such check: with MAVG.DAT broken, GRAPHFLG.TMP comes first and may
      // already be rewritten.
      if (std::string(c.broken) == "GRAPHFLG.TMP") {
        EXPECT_EQ(get(c.kept), "old\r\n");  // MAVG.DAT comes second and is never begun
      }
      // The second case writes GRAPHFLG.TMP as an ordinary file, so the folder of the first must
      // not stay.
      std::filesystem::remove_all(pc::host_path(std::string("data\\") + c.broken));
    }
  }
}

TEST_F(Averages, TwoPlansOfOneMealAndDayEndTheCommand) {
  fixture_month();
  // A second lunch on 3 February, beside HG950203 from the fixture.
  cmr("HX950203.CMR", {"1"});
  for (void (*command)(int) : {tukiheikin, kensakuheikin}) {
    // A single Return ends the entry and no further key follows, so the command has to leave by
    // itself after the message.
    TestHost host(Keys().text(command == tukiheikin ? "9502\r" : "H?9502*\r"));
    EXPECT_TRUE(run(command, 0, host));
    EXPECT_EQ(shown_at(37, 15), u8(u8"HX950203とHG950203のどちらか削除必要"));
    EXPECT_EQ(pc::test::screen_cells(37, 2, 42), std::string(42, ' '));
    EXPECT_TRUE(jobs().empty());
  }
}

TEST_F(Averages, ASearchThatFindsNothingAsksAgain) {
  fixture_month();
  // The first pattern is allowed but matches no plan; the second would lead out of KONDATE and is
  // refused. Both must end at the prompt.
  for (const char* typed : {"??9912*", "..\\*"}) {
    TestHost host(Keys().text(std::string(typed) + "\r"));
    EXPECT_FALSE(run(kensakuheikin, 0, host)) << typed;
    EXPECT_TRUE(jobs().empty()) << typed;
    EXPECT_TRUE(shown_at(37, 2).starts_with(u8(u8"??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>"))) << typed;
  }
}

// Line k of a .CMR is read whole; a short file, a value that is no number and a plan
// whose .CMR is not there add 0, in the sums, the searched rows and the searched graph.
TEST_F(Averages, CmrValuesAreTakenLineByLine) {
  mname();
  initsketa();
  const std::string long_line = std::string(60, '0') + "12.5";
  cmr("AG950201.CMR", {long_line, "abc", "1e2", " 7", "nan", "inf", "2.5"});
  // The list is set by hand, since a search could not yield a name without a file.
  list({"AG950201", "AG950299"});  // the second has no .CMR
  TestHost host;
  float values[kEiyosoMax];
  cmrload("AG950201", values);
  const float want[7] = {12.5f, 0, 100, 7, 0, 0, 2.5f};
  for (int k = 0; k < kEiyosoMax; ++k) EXPECT_EQ(values[k], k < 7 ? want[k] : 0.0f) << k;
  cmrdataload();
  // The missing plan adds nothing, so the sums over both plans equal the values of the first.
  for (int k = 0; k < kEiyosoMax; ++k) EXPECT_EQ(elementheikin[k], values[k]) << k;

  pc::File out;
  ASSERT_TRUE(out.open("rows.txt", "w"));
  cmrnamewrite(0, out);
  cmrgraphwrite(out);
  ASSERT_TRUE(out.close());
  std::string zeros, graph_zeros;
  for (int k = 7; k < kEiyosoMax; ++k) {
    zeros += "   0.0 ";
    graph_zeros += ",0.000000";
  }
  std::string want_rows = "AG950201   12.5    0.0  100.0    7.0    0.0    0.0    2.5 " + zeros + "\r\n";
  want_rows += "AG950299    0.0    0.0    0.0    0.0    0.0    0.0    0.0 " + zeros + "\r\n";
  // Both plans count in the divisor: 100 / 2 = 50.0 and 7 / 2 = 3.5. 12.5 / 2 = 6.25 and 2.5 / 2 =
  // 1.25 lie exactly halfway and print as 6.2 and 1.2; the graph line below shows them with six
  // decimals.
  want_rows += "[平均]      6.2    0.0   50.0    3.5    0.0    0.0    1.2 " + zeros + "\r\n";
  want_rows += "6.250000,0.000000,50.000000,3.500000,0.000000,0.000000,1.250000" + graph_zeros + "\r\n";
  EXPECT_EQ(get_host("rows.txt"), want_rows);
}

}  // namespace
