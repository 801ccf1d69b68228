/*
 * Checks the totals of a meal plan, its rows in the editor's window, and the sheets printed from
 * it. Sheets writes small data files for two foods, their nutrients, one order record and two
 * groups of diners; oyakodon then loads them into the global plan table hyo and adds up the TOTAL
 * row. From there sdisp draws into a window, whose cells are read back, and pdisp writes a job
 * into the print folder, which job() reads as bytes. Tests change the globals after oyakodon, or
 * the files before it, because it is the step that reads the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "common/menu.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

using pc::test::screen_cells;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

// The numbers of the two foods are for 100 g. 80 g of rice give 342 * 0.8 = 273.6, shown as 274,
// and 50 g of chicken give 100, which makes the 374 of the TOTAL row.
class Sheets : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    nutrients("ｴﾈﾙｷﾞｰ");
    Element rice;
    rice.element[0] = 342;
    rice.element[1] = 6.1f;
    Element chicken;
    chicken.element[0] = 200;
    chicken.element[1] = 20;
    chicken.haiki = 10;
    foods({{"米", rice}, {"鶏肉", chicken}});
    // The one record belongs to food 1. Chicken has no order record, so its order quantity is
    // printed without a unit.
    Chu order;
    set_chu_text(order.keta, "5.1");
    set_chu_text(order.tani, "kg");
    uint8_t record[kChuSize];
    pack_chu(order, record);
    put("CHUMON.DAT", std::string(reinterpret_cast<const char*>(record), sizeof record));  // food 2 has none
    // The factor beside each group weighs its diners: 10 * 1.0 + 5 * 1.2 = 16 servings for 15
    // people.
    put("内訳.dat", crlf({"小学生 1.0", "教職員 1.2"}));
    put("GYORETU.DAT", crlf({"2", "3"}));
  }

  // Two nutrients on the sheet, the first named energy; 23 more shown on the screen only.
  static void nutrients(const std::string& energy) {
    // The format sets the decimals, none for energy and one for protein, and Y or N says whether
    // the nutrient goes on the printed sheet.
    std::vector<std::string> lines = {energy + " 5.0 01 Y 100", "ﾀﾝﾊﾟｸ質 5.1 02 Y 100"};
    for (int i = 3; i <= 25; ++i) lines.push_back("N" + std::to_string(i) + " 5.1 " + std::to_string(i) + " N 100");
    lines.push_back("廃棄率 5.1 26 Y 100");
    lines.push_back("食品群 5.0 27 Y 100");
    mname(lines);
  }

  // Header [主菜]12,親子丼, rice 80 g, chicken 50 g; 10 and 5 diners.
  void oyakodon(TestHost& host) {
    // The sheet prints the day it was made, so the time zone is fixed before maketoday reads the
    // host's clock; otherwise the date could differ with the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    maketoday(host.clock);
    initsketa();
    int umax = 0;
    // The factors have to be loaded before ninzu_of uses them below.
    ukansanload(uchiwakekansan, umax);
    ukomokumax = static_cast<int16_t>(umax);
    hyo = WorkTable{};
    hyo.shokuhinbangomax = 3;
    hyo.shokuhinname[0] = "[主菜]12,親子丼";
    hyo.shokuhinbairitu[0] = 100;
    hyo.shokuhinbango[1] = 1;
    hyo.shokuhinbairitu[1] = 80;
    hyo.shokuhinbango[2] = 2;
    hyo.shokuhinbairitu[2] = 50;
    // The food table is loaded before the rows are filled from it, and the file must already hold
    // what the test wants.
    sonmoload(sonmo, 0);
    row_from_food(1, 1);
    row_from_food(2, 2);
    const int16_t counts[kUchiwakeMax] = {10, 5};
    std::copy(counts, counts + kUchiwakeMax, uchiwakesu);
    // ninzu is the weighted 16 and orgninzu the plain 15. Order quantities follow the first: 80 g
    // * 16 = 1.28 kg, printed as 1.3kg.
    ninzu = ninzu_of(uchiwakesu, uchiwakekansan, ukomokumax);
    orgninzu = static_cast<int16_t>(orgninzu_of(uchiwakesu, ukomokumax));
    kondatename = "HA950215";
    zorvyoubi(yy, mm, dd, you, kondatename);
    Ryo r;
    // Comes last, since it adds up the finished rows into the row after them, here row 3.
    r.total();
  }

  // The rows are dish 12 of the group 主菜.
  static void as_dish_12() {
    ryorigroupname[0] = "主菜";
    ryorigroupbango = 0;
    ryoribango = 12;
    // Dish numbers count from 1 and the array from 0, so dish 12 is at index 11.
    ryoriname[11] = "12,親子丼";
  }

  static std::string job() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) names.push_back(e.path().string());
    // Exactly one job is expected, so a test that prints in a loop must empty the folder before
    // each round.
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? "" : get_host(names[0]);
  }
};

TEST_F(Sheets, TotalsAddEveryRowForOneServing) {
  TestHost host;
  Element e;
  e.element[0] = 200;
  foods({{"a", e}});
  hyo = WorkTable{};
  hyo.shokuhinbangomax = 3;
  hyo.shokuhinbairitu[0] = 100;  // a header row adds nothing, whatever its quantity
  hyo.element[0][0] = 0;
  for (int i : {1, 2}) {
    hyo.shokuhinbango[i] = 1;
    sonmoload(sonmo, 0);
    row_from_food(i, 1);
  }
  // The quantities are set after row_from_food, and total() has to work with them: 200 * 0.5 + 200
  // * 1.5 = 400.
  hyo.shokuhinbairitu[1] = 50;
  hyo.shokuhinbairitu[2] = 150;
  Ryo r;
  r.total();
  EXPECT_FLOAT_EQ(hyo.element[3][0], 400.0f);
  // The TOTAL row gets quantity 100, so scaling it by quantity / 100 like a food row leaves its
  // sums unchanged.
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[3], 100.0f);
}

TEST_F(Sheets, TheEditorsRowsStandInTheirColumns) {
  TestHost host;
  oyakodon(host);
  tinit();
  // sdisp draws into this window, so it is opened first.
  ASSERT_EQ(WINopen(&ryori_window, 1, 1, 80, 25, kWinCurved, 7, 4), 0);
  Ryo r;
  PageFiles files;
  r.sdisp({18, "5.1"}, 0, 22, 0, 6, files);
  // Window column c is screen column c: the frame stands in column 0.
  EXPECT_EQ(screen_cells(1, 1, 41), u8(u8"番号 料理名／食品名      数量   注文  廃棄"));
  // A nutrient takes six cells, five for the name and a blank. ｴﾈﾙｷﾞｰ is cut to five, where the
  // voicing mark counts as a cell of its own.
  EXPECT_EQ(screen_cells(44, 1, 24), u8(u8"ｴﾈﾙｷﾞ ﾀﾝﾊﾟｸ    N3    N4 "));
  EXPECT_EQ(screen_cells(1, 2, 53), u8(u8"[主菜]12,親子丼") + std::string(27, ' ') + "    0   0.0");
  // The waste rate's last digit gives way to the energy column.
  EXPECT_EQ(screen_cells(1, 3, 53), u8(u8"   1 米                  80.0   1.3kg 0.00  274   4.9"));
  // 50 g for 16 servings are 0.8 kg, and the tenth that is wasted raises the order to 0.9.
  EXPECT_EQ(screen_cells(30, 4, 13), "     0.9 10.0");  // no order record: no unit
  EXPECT_EQ(screen_cells(1, 5, 53), u8(u8"======= 合     計 ") + std::string(24, '=') + "  374  14.9");
  // 24 is the index of the first nutrient shown, so the columns start at N25, the last one; waste
  // rate and food group do not follow it as nutrients.
  r.sdisp({18, "5.1"}, 0, 22, 24, 6, files);
  EXPECT_EQ(screen_cells(44, 1, 30), "  N25" + std::string(25, ' '));  // blanks past the last nutrient
  EXPECT_EQ(screen_cells(43, 3, 30), "  0.0" + std::string(25, ' '));
  WINclose(&ryori_window);
}

TEST_F(Sheets, ThePlanSheetIsOnePrinterJob) {
  TestHost host;
  oyakodon(host);
  Ryo r;
  r.pdisp("%18s %5.1lf", 1);
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-献立-HA950215.prn")}));
  const std::string indent = "   ";
  // The order of the parts is fixed byte by byte: two lines with a single blank, then three blanks
  // before each line with text. The weighted diners, 10.0 and 6.0, stand above the real ones, 10
  // and 5.
  const std::string want = " \r\n \r\n" + indent +
                           "=====1995/ 2/15(水) 昼食献立[HA950215] ===(作成日:Tue Nov 14 2023)==\r\n\r\n" + indent +
                           "      小学生 教職員   合計\r\n" + indent + "  換算  10.0    6.0     16\r\n" + indent +
                           "  実数 (  10) (   5) (  15)\r\n\r\n" + indent +
                           "  料理名／食品名        数量  注文  廃棄 ｴﾈﾙｷﾞ ﾀﾝﾊﾟｸ \r\n" + indent + "[主菜]12,親子丼\r\n" +
                           indent + "  米" + std::string(16, ' ') + "  80.0   1.3kg  0.00   274   4.9 \r\n" + indent +
                           "  鶏肉" + std::string(14, ' ') + "  50.0     0.9 10.00   100  10.0 \r\n" + indent +
                           "  ======= 合     計 ====================   374  14.9 \r\n";
  EXPECT_EQ(job(), want);
  EXPECT_EQ(screen_line(0), "");  // nothing of it on the screen
}

// After the TOTAL line the rows' allergens, mandatory ones first, wrapped at the width of
// the sheet's rows under the first; a sheet whose foods hold none has no such line.
TEST_F(Sheets, TheSheetNamesTheAllergensOfItsFoods) {
  const std::string all = u8(u8"2 推定 鶏肉 卵 ごま 大豆 くるみ えび かに そば\r\n");
  // rkflag chooses the sheet, 0 for the dish and 1 for the plan. Each line of a table starts with
  // a food number, so the entry for food 3 adds nothing to a plan of foods 1 and 2.
  const struct {
    const char* what;
    std::string table;
    int rkflag;
    std::string lines;
  } cases[] = {
      {"no table", "", 1, ""},
      {"no food holds any", u8(u8"1 確認\r\n3 推定 卵\r\n"), 1, ""},
      {"a dish's", u8(u8"1 確認 小麦\r\n2 推定 卵\r\n"), 0, u8(u8"  アレルゲン:小麦・卵\r\n")},
      {"wrapped", u8(u8"1 確認 乳 落花生 カシューナッツ\r\n") + all, 1,
       u8(u8"  アレルゲン:えび・かに・くるみ・そば・卵・乳・\r\n") + u8(u8"             落花生・カシューナッツ・ごま・大豆・鶏肉\r\n")},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(pc::kPrintFolder);
    // The case without a table must stay first: nothing removes ALLERGEN.DAT between the cases,
    // and later ones merely overwrite it.
    if (!c.table.empty()) put("ALLERGEN.DAT", pc::utf8_to_sjis(c.table));
    TestHost host;
    oyakodon(host);
    as_dish_12();
    Ryo().pdisp("%18s %5.1lf", c.rkflag);
    const std::string sheet = pc::sjis_to_utf8(job());
    const size_t total = sheet.find(u8(u8"合     計"));
    ASSERT_NE(total, std::string::npos) << c.what;
    // Takes what follows the line end of the TOTAL line, so an unexpected extra line also shows up
    // in the comparison.
    const std::string after = sheet.substr(sheet.find("\r\n", total) + 2);
    std::string want;
    // Puts the sheet's indent of three blanks before each expected line. An empty expectation
    // skips the loop and leaves want empty.
    for (size_t at = 0; at < c.lines.size(); at = c.lines.find("\r\n", at) + 2) want += "   " + c.lines.substr(at, c.lines.find("\r\n", at) + 2 - at);
    EXPECT_EQ(after, want) << c.what;
  }
}

// Every value of a sheet's rows and of its TOTAL line ends where its nutrient's heading
// ends, on the dish sheet and on the plan sheet.
TEST_F(Sheets, EveryValueEndsUnderItsHeading) {
  for (const int rkflag : {0, 1}) {
    std::filesystem::remove_all(pc::kPrintFolder);
    TestHost host;
    oyakodon(host);
    as_dish_12();
    Ryo().pdisp("%18s %5.1lf", rkflag);
    std::vector<std::string> lines;
    const std::string text = job();
    // Splits at CR LF, and relies on the last line of the job ending in one too.
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    const auto heading =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("数量") != std::string::npos; });
    ASSERT_NE(heading, lines.end());
    for (const char* name : {"ｴﾈﾙｷﾞ", "ﾀﾝﾊﾟｸ"}) {
      // The job is Shift-JIS, where a half-width kana takes one byte and a kanji two, so byte
      // offsets are also print columns. end is the column just after the name.
      const size_t end = heading->find(name) + std::string(name).size();
      for (auto row = heading + 1; row != lines.end(); ++row) {
        if (row->find("[主菜]") != std::string::npos) continue;  // a header row has no values
        // Makes sure that column end exists before it is read below.
        ASSERT_GT(row->size(), end) << rkflag << ": " << *row;
        // A digit in the heading's last column with a blank after it means that the value ends
        // exactly there, neither short of it nor running over.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>((*row)[end - 1])) && (*row)[end] == ' ')
            << (rkflag == 0 ? "dish" : "plan") << ", " << name << ": " << *row;
      }
    }
  }
}

TEST_F(Sheets, ASheetThatCannotBeWrittenIsSaid) {
  TestHost host;
  oyakodon(host);
  // A plain file with the folder's name makes it impossible to create a job inside. The message is
  // looked for on the screen at which the program paused.
  put_host(pc::kPrintFolder, "a file where the folder of the jobs would be");
  Ryo().pdisp("%18s %5.1lf", 1);
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"PRNに書き込めません")), std::string::npos);
}

TEST_F(Sheets, TheDishSheetNamesItsGroupAndDish) {
  TestHost host;
  oyakodon(host);
  as_dish_12();
  // Without diners the order quantity of rice comes to 0.0kg, while its weight and nutrients for
  // one serving stay the same.
  ninzu = 0;
  orgninzu = 0;
  hyo.shokuhinname[0].clear();
  hyo.shokuhinbango[0] = 1;  // a dish has no header row
  hyo.shokuhinbairitu[0] = 0;
  Ryo r;
  r.pdisp("%18s %5.1lf", 0);
  EXPECT_EQ(printout_names(), (std::vector<std::string>{u8(u8"001-料理-主菜-12.prn")}));
  const std::string text = job();
  EXPECT_EQ(text.substr(0, 6), " \r\n \r\n");
  EXPECT_NE(text.find("   =====料理 [主菜]12,親子丼==(作成日:Tue Nov 14 2023)==\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("   " "    食品名              数量  注文  廃棄 ｴﾈﾙｷﾞ ﾀﾝﾊﾟｸ \r\n"), std::string::npos);
  EXPECT_NE(text.find("   " "  米" + std::string(16, ' ') + "  80.0   0.0kg  0.00   274   4.9 \r\n"), std::string::npos);
}

TEST_F(Sheets, CutNamesEndOnACharacterAndAnUnknownFoodShowsNothing) {
  TestHost host;
  // Each name here has a two-byte character across its limit: AB漢字 is six bytes for five columns,
  // so 字 goes as a whole and a blank fills the gap.
  nutrients("AB漢字");
  Element rice;
  rice.element[0] = 342;
  // One byte and nine two-byte characters make 19, one more than the 18 of the format; the last
  // character is dropped whole and 17 remain.
  foods({{"aあいうえおかきくけ", rice}, {"鶏肉", rice}});
  put("内訳.dat", crlf({"a小学生 1.0", "教職員 1.2"}));
  // Comes after the new files, as it loads the names and factors from them.
  oyakodon(host);
  hyo.shokuhinbango[2] = 99;  // no such food: the row of food 1 above must not lend its name
  row_from_food(2, 99);
  Ryo r;
  r.pdisp("%18s %5.1lf", 1);
  const std::string text = job();
  EXPECT_NE(text.find("\r\n          a小学 教職員   合計\r\n"), std::string::npos);
  EXPECT_NE(text.find(" AB漢 ﾀﾝﾊﾟｸ \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n      aあいうえおかきく  80.0 "), std::string::npos);
  // Name and nutrients are blank or zero for the unknown food, but its quantity stays: 50 g for 16
  // servings are 0.8 kg, with no waste added.
  EXPECT_NE(text.find("\r\n   " + std::string(22, ' ') + "50.0     0.8  0.00     0   0.0 \r\n"), std::string::npos);
}

TEST_F(Sheets, APlanWithoutAMealLetterHasNoMealName) {
  TestHost host;
  oyakodon(host);
  // HA950215 is headed 昼食献立, but a name starting with Z has no meal to show, so the title is 献立
  // alone. The date was already worked out in oyakodon.
  kondatename = "ZG950215";
  Ryo r;
  r.pdisp("%18s %5.1lf", 1);
  EXPECT_NE(job().find("=====1995/ 2/15(水) 献立[ZG950215] ==="), std::string::npos);
}

}  // namespace
