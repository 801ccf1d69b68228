/*
 * Checks the one-day menu printout from typed date to finished printer job. The fixture writes a
 * small kitchen of three foods, their order units and four meal plans; a test then either types a
 * date into dkondate or calls daykondate directly with the date. On the way to the printout the
 * rows of breakfast, lunch and dinner pass through the work files zorv0.tmp, zorv1.tmp and
 * zorv2.tmp, which some tests read back byte by byte. Whole pages are compared with stored
 * expected files, so a change to the fixture's data also changes what those files must hold.
 */
#include "zorv/ichinichi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "platform/sjis.h"
#include "tests/support/ryori_kitchen.h"

namespace {

using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

// 15 February 1995: breakfast, lunch and dinner; the 16th: lunch only. Lunch has the
// diners of the worked example: 100 and 10 at factors 1.0 and 0.7, 107 servings.
class OneDay : public RyoriKitchen {
 protected:
  void SetUp() override {
    RyoriKitchen::SetUp();
    kitchen();
  }

  // Static and repeatable, so that a test can call it again to put back what an earlier case
  // removed or overwrote.
  static void kitchen() {
    // One case turns this work file into a folder with something in it, which a plain remove
    // cannot delete.
    std::filesystem::remove_all("zorv1.tmp");
    std::vector<std::string> names = {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", "ﾀﾝﾊﾟｸ質 5.1 02 Y 100", "脂質 5.1 03 N 100",
                                      "ｶﾙｼｳﾑﾑ 5.0 04 Y 100"};
    // Four names stand before these 21, so the two pushed after the loop become entries 26 and 27,
    // the numbers their own lines carry.
    for (int i = 5; i <= 25; ++i) names.push_back("N" + std::to_string(i) + " 5.1 " + std::to_string(i) + " N 100");
    names.push_back("廃棄率 5.1 26 Y 100");
    names.push_back("食品群 5.0 27 Y 100");
    mname(names);
    Element rice, chicken, milk;
    rice.element[0] = 342;
    chicken.element[0] = 200;
    chicken.haiki = 10;
    milk.element[0] = 67;
    // The chicken's name takes 30 bytes in Shift-JIS, more than the 20 a work-file row keeps, so
    // it has to be cut.
    foods({{"精白米", rice}, {"鶏もも肉(皮つき)とても長い名前", chicken}, {"普通牛乳", milk}});
    orders();
    // The factors pair by position with the counts in each .NIN: breakfast's 50 and 5 make 50 + 5
    // x 0.7 = 53.5 servings before any rounding.
    put("内訳.dat", crlf({"小学生高学年 1.0", "教職員 0.7"}));
    put("GYORETU.DAT", crlf({"1", "3"}));
    folder("KONDATE");
    day_plan("AG950215", {"0000[主食]1,ごはん", "0001"}, {"1.000000", "0.800000"}, {50, 5}, {"300.5", "5.2", "1", "9"});
    // Lunch has a total that is no number, and dinner below gives two totals where breakfast gives
    // four, so unreadable and short .CMR lists are covered too.
    day_plan("HG950215", {"0000[主菜]2,親子丼*", "0002", "0003"}, {"1.000000", "0.500000", "2.060000"}, {100, 10},
             {"600.0", "25.5", "abc", "110"});
    day_plan("BG950215", {"0001"}, {"1.000000"}, {20, 0}, {"342.0", "6.1"});
    day_plan("HG950216", {"0000[主菜]2,親子丼*", "0002"}, {"1.000000", "0.500000"}, {100, 10}, {"100.0", "2.5"});
  }

  // Rice and chicken by kg (format 5.1), milk by the bottle for the head count and with
  // no format of its own.
  static void orders() {
    Chu kg;
    set_chu_text(kg.keta, "5.1");
    set_chu_text(kg.tani, "kg");
    Chu bottle;
    bottle.shohizeiflag = 1;
    bottle.tanikansan = 5;
    std::string bytes;
    // An order record belongs to a food by its position alone, so this sequence must follow that
    // of the foods: rice, chicken, milk.
    for (const Chu& c : {kg, kg, bottle}) {
      uint8_t b[kChuSize];
      pack_chu(c, b);
      bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    put("CHUMON.DAT", bytes);
  }

  // Row i of the .KDT takes line i of the .BAI as its quantity in hundreds of grams, so 0.800000
  // is 80 g. A dish header, food 0000, needs a line there as well, or the quantities below it
  // shift by one row.
  static void day_plan(const std::string& name, const std::vector<std::string>& kdt, const std::vector<std::string>& bai,
                       const std::vector<int>& counts, const std::vector<std::string>& cmr) {
    std::vector<std::string> nin;
    for (int c : counts) nin.push_back(std::to_string(c));
    put("KONDATE\\" + name + ".KDT", crlf(kdt));
    put("KONDATE\\" + name + ".BAI", crlf(bai));
    put("KONDATE\\" + name + ".NIN", crlf(nin));
    put("KONDATE\\" + name + ".CMR", crlf(cmr));
  }

  // The folder may not exist when nothing was printed, which counts as no jobs. The iterator
  // promises no order, so tests check that there is exactly one job before they look at it.
  static std::vector<std::string> jobs() {
    std::vector<std::string> found;
    if (!std::filesystem::exists(pc::kPrintFolder)) return found;
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) found.push_back(get_host(e.path()));
    return found;
  }
  static std::string expected(const std::string& name) {
    return get_host(std::string(VAXEL_SOURCE_DIR) + "/tests/screen/expected/" + name);
  }

  // The command on the typed text; true when it returned.
  static bool run_dkondate(TestHost& host) {
    // False means the command was still waiting for a key when the typed text ran out. A test in
    // which the program ends cannot use this helper, because it expects a return.
    start(host);
    const pc::test::RunResult r = pc::test::run(dkondate);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
};

TEST_F(OneDay, TheThreeMealsStandSideBySide) {
  TestHost host(Keys().text("950215"));
  EXPECT_TRUE(run_dkondate(host));
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-一日献立-950215.prn")}));
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], expected("ichinichi_day.prn"));
}

TEST_F(OneDay, ADayWithLunchOnlyHasEmptyBreakfastAndDinner) {
  TestHost host(Keys().text("950216"));
  EXPECT_TRUE(run_dkondate(host));
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], expected("ichinichi_lunch.prn"));
}

// Under each meal's rows its plan's allergens, wrapped within its column; a meal whose
// foods hold none has no line.
TEST_F(OneDay, EachMealsAllergensStandUnderItsColumn) {
  // Only lunch serves foods 2 and 3; breakfast and dinner are plain rice and get no line. The
  // chicken's ten allergens force the wrapping, and the milk repeats one of them.
  put("ALLERGEN.DAT", pc::utf8_to_sjis(u8(u8"2 推定 鶏肉 小麦 卵 乳 大豆 ごま えび かに そば 落花生\r\n3 推定 乳\r\n")));
  TestHost host(Keys().text("950215"));
  EXPECT_TRUE(run_dkondate(host));
  const std::vector<std::string> printed = jobs();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], expected("ichinichi_allergens.prn"));
}

// A printer job that cannot be written is said in a box, and the day is never shown as
// being printed.
TEST_F(OneDay, APrintoutThatCannotBeWrittenIsSaid) {
  // With a plain file at that path the folder cannot be made. jobs() must not be called here,
  // since listing something that is not a folder throws.
  put_host(pc::kPrintFolder, "a file where the folder of the jobs would be");
  TestHost host(Keys().text("950215"));
  EXPECT_TRUE(run_dkondate(host));
  EXPECT_TRUE(paused_on(host, u8"PRNに書き込めません"));
  EXPECT_FALSE(pc::test::screen_has(u8"印刷中"));
}

TEST_F(OneDay, OnlySixDigitsAreADate) {
  // Each text fills the six-character field, so no Return is needed. They are a wildcard, a path,
  // a thirteenth month, and a proper date that has no plan.
  for (const char* typed : {"9502*1", "..\\..\\", "951301", "950217"}) {
    TestHost host(Keys().text(typed));
    EXPECT_TRUE(run_dkondate(host)) << typed;
    EXPECT_TRUE(jobs().empty()) << typed;
    EXPECT_EQ(host.pauses, std::vector<int>{2}) << typed;
    EXPECT_TRUE(pc::test::screen_has(u8"その日の献立はありません")) << typed;
  }
}

TEST_F(OneDay, APlanThatCannotBeReadWholePrintsNothing) {
  const struct {
    const char* name;
    void (*breaks)();
    std::u8string message;
  } cases[] = {
      {"no .BAI", [] { std::filesystem::remove(pc::host_path("data\\KONDATE\\HG950215.BAI")); },
       u8"data\\KONDATE\\HG950215.BAIはありません."},
      {"61 rows", [] { put("KONDATE\\BG950215.KDT", crlf(std::vector<std::string>(61, "0001"))); },
       u8"data\\KONDATE\\BG950215.KDTは60行までです"},
      {"a work file that stays", [] { std::filesystem::create_directories("zorv1.tmp/x"); }, u8"zorv1.tmpを削除できません"},
      {"no food names", [] { std::filesystem::remove(pc::host_path("data\\FNAME40.DAT")); },
       u8"data\\FNAME40.DATがありません"},
  };
  for (const auto& c : cases) {
    kitchen();
    // Clears the jobs of the case before, so that an empty list speaks for this case alone.
    std::filesystem::remove_all(pc::kPrintFolder);
    c.breaks();
    TestHost host(Keys().text("950215"));
    EXPECT_TRUE(run_dkondate(host)) << c.name;
    EXPECT_TRUE(jobs().empty()) << c.name;
    EXPECT_TRUE(paused_on(host, c.message)) << c.name;
  }
}

TEST_F(OneDay, WorkFilesHoldTheMealsRows) {
  // Food 9 does not exist; the third row has no quantity.
  day_plan("BG950215", {"0001", "0009", "0003"}, {"1.000000", "0.500000"}, {20, 0}, {"342.0"});
  char date[] = "950215";
  TestHost host;
  start(host);
  EXPECT_EQ(daykondate(date), Ichinichi::Printed);
  const std::string rice = "  " + std::string(name40("精白米").c_str()).substr(0, 20);
  const std::string milk = "  " + std::string(name40("普通牛乳").c_str()).substr(0, 20);
  // Dinner has 20 diners: 100 g of rice each makes 2.0 kg. Food 9 keeps its row with 22 blanks for
  // the name and no unit, 50 g x 20 giving 1.0, and the milk without a quantity counts as zero.
  EXPECT_EQ(get_host("zorv2.tmp"), rice + " 100.0   2.0kg\r\n" + std::string(22, ' ') + "  50.0   1.0\r\n" + milk +
                                       "   0.0   0.0\r\n");
  // The date must be a writable array, because daykondate empties it when the day has no plan.
  char none[] = "950301";
  EXPECT_EQ(daykondate(none), Ichinichi::NoPlan);
  EXPECT_EQ(none[0], '\0');
}

// A food past the end of the table has no waste, never the one of the food before it.
TEST_F(OneDay, AFoodPastTheTableHasNoWaste) {
  day_plan("BG950215", {"0002", "0003"}, {"1.000000", "1.000000"}, {20, 0}, {"342.0"});
  char date[] = "950215";
  TestHost host;
  start(host);
  ASSERT_EQ(daykondate(date), Ichinichi::Printed);
  const std::string whole_table = get_host("zorv2.tmp");
  // The chicken, with a waste of 10, is read just before the milk, so a value left over from it
  // would alter the milk's row and break the comparison.
  std::filesystem::resize_file(pc::host_path("data\\FTABLE25.DAT"), 2 * kElementSize);  // milk is cut off
  ASSERT_EQ(daykondate(date), Ichinichi::Printed);
  EXPECT_EQ(get_host("zorv2.tmp"), whole_table);
}

TEST_F(OneDay, TwoPlansForOneMealEndTheProgram) {
  // AG950215 already holds this day's breakfast, and only the first letter decides the meal, so
  // the two plans collide.
  day_plan("AX950215", {"0001"}, {"1.000000"}, {1}, {"1"});
  TestHost host(Keys().text("950215"));
  start(host);
  const pc::test::RunResult r = pc::test::run(dkondate);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(paused_on(host, u8"AX950215.CMR以外に同一日付同食有。ひとつにしてください."));
  EXPECT_TRUE(jobs().empty());
}

// A plan's first letter names its meal in either case; any other letter is no meal.
TEST_F(OneDay, AMealIsFoundByItsLetterInEitherCase) {
  day_plan("bg950216", {"0001"}, {"1.000000"}, {20, 0}, {"342.0"});
  day_plan("XG950216", {"0001"}, {"1.000000"}, {20, 0}, {"342.0"});
  char date[] = "950216";
  TestHost host;
  start(host);
  EXPECT_EQ(daykondate(date), Ichinichi::Printed);
  EXPECT_FALSE(std::filesystem::exists("zorv0.tmp")) << "no breakfast";
  EXPECT_TRUE(std::filesystem::exists("zorv1.tmp"));
  EXPECT_EQ(get_host("zorv2.tmp"), "  " + std::string(name40("精白米").c_str()).substr(0, 20) + " 100.0   2.0kg\r\n");
}

TEST_F(OneDay, FourCharactersAskForANumberAndPrintNothing) {
  // Return after four characters leaves the date field early and leads to a second question.
  // Without an answer the keys run out there; with 12 the command returns.
  TestHost asking(Keys().text("9502\r"));
  EXPECT_FALSE(run_dkondate(asking));
  EXPECT_TRUE(pc::test::screen_has(u8"一日献立[9502]"));
  TestHost answered(Keys().text("9502\r12\r"));
  EXPECT_TRUE(run_dkondate(answered));
  EXPECT_TRUE(jobs().empty());
}

}  // namespace
