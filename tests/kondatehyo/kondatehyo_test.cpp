// The monthly menu for families: its rules, the table of the demo kitchen's October
// lunches, and vaxel-kondatehyo as a user runs it, its PDFs read back with poppler-utils.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/kondhyo.h"
#include "common/shokuhin.h"
#include "kondatehyo/hyo.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "seibunhyo/seibundat.h"

namespace {

namespace fs = std::filesystem;
using pc::test::u8;

// A file that cannot be opened reads as an empty string, not as an error, so it is the check on
// the content that notices it.
std::string read_host(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are out before the next line can start a program that reads them.
void write_host(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What one command left behind: its exit status, or -1 when it has none, and its two outputs.
struct Outcome {
  int status = -1;
  std::string out, err;  // UTF-8
};

// The command goes through the shell, so callers may quote patterns and set variables in front of
// the program. out.txt and err.txt land in the current folder and each run overwrites them, which
// is why both are read back at once.
Outcome run(const std::string& command) {
  const int status = std::system((command + " >out.txt 2>err.txt").c_str());
  // WEXITSTATUS means something only after a normal exit; otherwise -1 is given, which no test
  // takes for success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_host("out.txt"), read_host("err.txt")};
}

// The arguments reach the shell as written: a pattern with * or ? needs its own single quotes, or
// the shell may expand it against the files of the folder.
Outcome kondatehyo(const std::string& args) { return run(std::string(VAXEL_KONDATEHYO) + " " + args); }

// The demo kitchen is built once a process and removed at its end; every test works on a
// copy of its own.
class BuiltDemo {
 public:
  BuiltDemo() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kondatehyo-demo-XXXXXX";
    // A constructor cannot use the ASSERT macros, and without the demo no fixture test can run, so
    // the process ends here.
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir_ = tmpl;
    // The kitchen goes into a data folder below the temporary one, so a copy of the whole has the
    // layout DATA.ENV names. The tool's output is thrown away; only its exit status tells whether
    // it worked.
    const std::string command =
        std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo " + (dir_ / "data").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::abort();
  }
  ~BuiltDemo() { fs::remove_all(dir_); }
  // A copy's destructor would remove the folder while the first object still lends its path.
  BuiltDemo(const BuiltDemo&) = delete;
  BuiltDemo& operator=(const BuiltDemo&) = delete;
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The static is built on the first call, so a run of the KondatehyoRules tests alone never builds
// a kitchen, and it is destroyed when the process exits normally. Tests must not write below this
// path, since later tests copy from it.
const fs::path& demo() {
  static const BuiltDemo built;
  return built.dir();
}

// Gives each test its own copy of the demo kitchen and makes it the working folder, so relative
// names such as menu.pdf and out.txt belong to that test alone. A test may therefore damage its
// data freely, and a check that no PDF exists cannot be misled by an earlier test.
class Kondatehyo : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kondatehyo-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The target exists already, so the contents of the demo folder are copied into it and the
    // data end up in dir_/data.
    fs::copy(demo(), dir_, fs::copy_options::recursive);
    // Kept for TearDown, which must step out of the test's folder before it is removed.
    old_ = fs::current_path();
    fs::current_path(dir_);
    // The path is relative and in DOS form, with a backslash and CR LF. It holds only while the
    // working folder is the test's own; a test that runs from another folder passes --data
    // instead.
    write_host("DATA.ENV", "data\\\r\n");
    // The working folder has just changed under the process, so listings made in the previous one
    // no longer apply. TearDown does the same, and so do tests that add or remove plan files.
    pc::forget_listings();
  }
  void TearDown() override {
    // Leaving the folder comes first: the process should not stand in a folder that is being
    // deleted, and the next SetUp needs a valid current path.
    fs::current_path(old_);
    pc::forget_listings();
    fs::remove_all(dir_);
  }
  // The plan files of the demo, Shift-JIS names.
  static fs::path plan_file(const std::string& name) { return pc::host_path("data\\KONDATE\\" + name); }
  // The table of a pattern, made in this process.
  static kondatehyo::Hyo table(const std::string& pattern) {
    // The host object lives until the return, around everything the table needs. ev is global, so
    // it is reset before initenv; a test may call this several times, with changed data files in
    // between, and no setting of an earlier call carries over.
    pc::test::TestHost host;
    ev = Env();
    initenv();
    kondatehyo::Hyo hyo;
    std::string error;
    // ASSERT cannot be used in a function that returns a value. After a failure the caller still
    // gets hyo, perhaps without rows, so tests check the number of rows before they index them.
    EXPECT_TRUE(kondatehyo::make_hyo(pattern, hyo, error)) << pc::sjis_to_utf8(error);
    return hyo;
  }
  static std::string pdftotext(const std::string& pdf, int page = 0) {
    // Page 0 stands for the whole document. For page 2 the options are -f 2 -l 2, the same first
    // and last page.
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    // The final - sends the text to standard output, where run catches it; -layout keeps the
    // columns of a line side by side.
    return run("pdftotext -layout" + pages + " " + pdf + " -").out;
  }
  static int pages(const std::string& pdf) {
    const std::string info = run("pdfinfo " + pdf).out;
    const size_t at = info.find("Pages:");
    // The 6 is the length of "Pages:"; atoi skips the blanks that follow. Without such a line the
    // result is -1, which matches no expected count.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  fs::path dir_, old_;
};

// The dishes of the demo's plans, by plan: plans.tsv's "group/dish" columns without the "*".
std::vector<std::string> demo_dishes(const std::string& plan) {
  std::ifstream in(std::string(VAXEL_SOURCE_DIR) + "/demo/plans.tsv");
  std::string line;
  while (std::getline(in, line)) {
    // The tab belongs to the comparison, so a plan is matched by its whole first column and not by
    // the beginning of a longer name.
    if (line.rfind(plan + "\t", 0) != 0) continue;
    std::vector<std::string> dishes;
    std::stringstream columns(line);
    std::string column;
    for (int i = 0; std::getline(columns, column, '\t'); ++i) {
      const size_t slash = column.find('/');
      // The first seven columns, 0 to 6, are no dishes even if one holds a slash; after them a
      // column without a slash names no dish.
      if (i < 7 || slash == std::string::npos) continue;
      // "主菜/ハンバーグ*" gives "ハンバーグ": the part after the first slash, with every asterisk removed.
      std::string dish = column.substr(slash + 1);
      std::erase(dish, '*');
      dishes.push_back(dish);
    }
    return dishes;
  }
  // An unknown plan gives an empty list, over which a loop would check nothing; tests that rely on
  // the list also check its size or the number of plans.
  return {};
}

// Lists the October plans whose names begin with HS, taking the .CMR alone because a plan has
// several files of the same stem.
std::vector<std::string> demo_lunches() {
  std::vector<std::string> plans;
  for (const auto& e : fs::directory_iterator(demo() / "data" / "KONDATE")) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".CMR" && stem.rfind("HS2610", 0) == 0) plans.push_back(stem);
  }
  // A directory is read in no fixed order. The digits after the two letters are year, month and
  // day, so sorting by name is sorting by date.
  std::sort(plans.begin(), plans.end());
  return plans;
}

// One value a line, in file order. atof stops at a CR and gives 0 for a line without a number, so
// the count of values is the count of lines.
std::vector<double> cmr_values(const fs::path& path) {
  std::ifstream in(path);
  std::vector<double> values;
  for (std::string line; std::getline(in, line);) values.push_back(std::atof(line.c_str()));
  return values;
}

// Formats as C does and drops the padding of the width: 3.14 in "%5.1lf" is "  3.1", and "3.1"
// comes back.
std::string printf_text(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  std::string s = text;
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The demo's nutrients: energy 1, protein 2, fat 3, salt 6, in the formats 5.0 and 5.1.
constexpr int kDemoFigures[kondatehyo::kFigures] = {0, 1, 2, 5};
// Entry i goes with kDemoFigures[i], which counts from 0: nutrient 6 is index 5. Both arrays must
// keep the same order.
constexpr const char* kDemoFormats[kondatehyo::kFigures] = {"%5.0lf", "%5.1lf", "%5.1lf", "%5.1lf"};

// Groups 1 and 2 give kAka, 3 and 4 kMidori, 5 and 6 kKi. On a tie the earlier group wins, as 50
// in group 1 against 50 in group 5 gives kAka; with no share above zero there is no colour.
TEST(KondatehyoRules, AFoodTakesTheColourOfItsLargestGroup) {
  struct Case {
    std::vector<float> ratios;
    int iro;
  } cases[] = {
      {{100, 0, 0, 0, 0, 0}, kondatehyo::kAka},       {{0, 60, 40, 0, 0, 0}, kondatehyo::kAka},
      {{0, 0, 100, 0, 0, 0}, kondatehyo::kMidori},    {{10, 0, 0, 90, 0, 0}, kondatehyo::kMidori},
      {{0, 0, 0, 0, 70, 30}, kondatehyo::kKi},        {{0, 20, 0, 0, 0, 80}, kondatehyo::kKi},
      {{50, 0, 0, 0, 50, 0}, kondatehyo::kAka},       {{0, 0, 0, 0, 0, 0}, kondatehyo::kNoIro},
      {{-5, 0, 0, 0, 0, 0}, kondatehyo::kNoIro},
  };
  for (const Case& c : cases) {
    // iro_of gets an array of the full kEiyosoMax length, so the entries after the six of the case
    // must be there and start at zero.
    float ratios[kEiyosoMax] = {};
    std::copy(c.ratios.begin(), c.ratios.end(), ratios);
    ratios[10] = 500;  // beyond the six groups: not a group
    EXPECT_EQ(kondatehyo::iro_of(ratios), c.iro) << ::testing::PrintToString(c.ratios);
  }
}

TEST(KondatehyoRules, NamesOfIngredientsAndDishes) {
  // The name ends at the first bracket or blank, half or full width. A name that begins with a
  // bracket stays whole, since cutting there would leave nothing, while a name of blanks alone
  // becomes empty.
  const std::pair<const char*, const char*> shorts[] = {
      {"豚肉(もも)", "豚肉"},      {"鶏卵　全卵", "鶏卵"}, {"ごはん", "ごはん"},     {"にんじん 皮なし", "にんじん"},
      {"木綿豆腐（国産）", "木綿豆腐"}, {"【冷凍】えび", "【冷凍】えび"}, {"ﾏｰｶﾞﾘﾝ[有塩]", "ﾏｰｶﾞﾘﾝ"},
      {"  ", ""},
  };
  for (const auto& [name, want] : shorts) EXPECT_EQ(kondatehyo::short_name(name), want) << pc::sjis_to_utf8(name);
  // A header is "[group]number,name*". The bracket, the number with its comma, the asterisk and
  // trailing blanks go, and the group word need not be a known one. Only digits count as the
  // number, so "x," stays in the name; a bare name passes unchanged.
  const std::pair<const char*, const char*> dishes[] = {
      {"[主菜]12,ハンバーグ*", "ハンバーグ"}, {"[汁物]3,豚汁*", "豚汁"},  {"ハンバーグ", "ハンバーグ"},
      {"[ゾウ]1,カレー", "カレー"},           {"[主菜]12,", ""},          {"", ""},
      {"[主食]1,ごはん ", "ごはん"},         {"[主菜]x,ハンバーグ", "x,ハンバーグ"},
  };
  for (const auto& [header, want] : dishes) EXPECT_EQ(kondatehyo::dish_name(header), want) << pc::sjis_to_utf8(header);
}

// The second month repeats era and year only when they differ from the first. April to May 2019
// changes the era within one western year, so the era is written twice and 2019 once; an era's
// first year is 元年, not 1年.
TEST(KondatehyoRules, TheMonthsInTheEraAndTheYear) {
  struct Case {
    int y1, m1, y2, m2;
    const char* title;
  } cases[] = {
      {2026, 10, 2026, 10, "令和8年10月（2026年）"},
      {2026, 10, 2026, 11, "令和8年10月〜11月（2026年）"},
      {2026, 12, 2027, 1, "令和8年12月〜令和9年1月（2026〜2027年）"},
      {2019, 4, 2019, 5, "平成31年4月〜令和元年5月（2019年）"},
      {2019, 5, 2019, 5, "令和元年5月（2019年）"},
      {1995, 2, 1995, 2, "平成7年2月（1995年）"},
  };
  for (const Case& c : cases) EXPECT_EQ(kondatehyo::month_title(c.y1, c.m1, c.y2, c.m2), c.title) << c.y1 << c.m1;
}

TEST_F(Kondatehyo, TheOctoberLunchesAreTwentyOneRowsInDateOrderWithTheirWeekdays) {
  const kondatehyo::Hyo hyo = table("HS2610*");
  const std::vector<std::string> plans = demo_lunches();
  ASSERT_EQ(plans.size(), 21u);
  ASSERT_EQ(hyo.rows.size(), 21u);
  // All the plans are lunches, so the title names the meal.
  EXPECT_EQ(hyo.title, "令和8年10月（2026年）給食献立表（昼食）");
  const char* const weekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
  for (size_t i = 0; i < plans.size(); ++i) {
    const kondatehyo::Gyo& row = hyo.rows[i];
    // plans is sorted by date, so comparing row by row checks the order as well as the names.
    EXPECT_EQ(row.plan, plans[i]);
    // In HS261001 the letters take positions 0 and 1, the year 2 and 3, the month 4 and 5, and the
    // day 6 and 7: "01" gives 1.
    const int day = std::stoi(plans[i].substr(6, 2));
    EXPECT_EQ(row.yy, 2026);
    EXPECT_EQ(row.mm, 10);
    EXPECT_EQ(row.dd, day);
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 10 - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // timegm fills in tm_wday, which gives a weekday worked out apart from the table's own. It
    // reckons in UTC, so the machine's time zone has no say. For 1 October 2026 tm_wday is 4, 木.
    ASSERT_NE(timegm(&date), -1);
    EXPECT_EQ(row.you, weekdays[date.tm_wday]) << plans[i];
  }
}

TEST_F(Kondatehyo, PlansOfSeveralMealsGoByDateAndMealEachSayingItsMeal) {
  const kondatehyo::Hyo hyo = table("??2610*");
  // With several meals in the table the title names none, and each row carries its own.
  EXPECT_EQ(hyo.title, "令和8年10月（2026年）給食献立表");
  std::vector<std::string> order;
  for (const kondatehyo::Gyo& row : hyo.rows) {
    // These five days hold both kinds of day: lunch on the 9th and 13th, breakfast and supper on
    // the 10th to 12th.
    if (row.dd >= 9 && row.dd <= 13) order.push_back(row.plan + " " + row.meal);
  }
  // Sorted by name alone, all AS plans would precede all BS plans and the lunches would come last;
  // this order shows that the date decides first and the meal second.
  EXPECT_EQ(order, (std::vector<std::string>{"HS261009 昼食", "AS261010 朝食", "BS261010 夕食", "AS261011 朝食",
                                             "BS261011 夕食", "AS261012 朝食", "BS261012 夕食", "HS261013 昼食"}));
  EXPECT_TRUE(table("HS2610*").rows[0].meal.empty()) << "the title names the one meal";
}

TEST_F(Kondatehyo, ARowHoldsThePlansDishesAndItsFiguresAsTheCmrHasThem) {
  const kondatehyo::Hyo hyo = table("HS2610*");
  ASSERT_EQ(hyo.rows.size(), 21u);
  std::vector<std::string> dishes;
  // The table holds Shift-JIS and plans.tsv is read as UTF-8, so the dishes are converted before
  // they are compared.
  for (const std::string& d : hyo.rows[0].ryori) dishes.push_back(pc::sjis_to_utf8(d));
  EXPECT_EQ(dishes, demo_dishes("HS261001"));
  // Guards the comparison above, which two empty lists would also pass.
  EXPECT_EQ(dishes.size(), 5u);
  double sums[kondatehyo::kFigures] = {};
  for (const kondatehyo::Gyo& row : hyo.rows) {
    const std::vector<double> cmr = cmr_values(plan_file(row.plan + ".CMR"));
    // Besides checking the file, this makes the indexes of kDemoFigures, up to 5, valid below.
    ASSERT_EQ(cmr.size(), 25u);
    for (int i = 0; i < kondatehyo::kFigures; ++i) {
      EXPECT_EQ(row.texts[i], printf_text(kDemoFormats[i], cmr[kDemoFigures[i]])) << row.plan << " " << i;
      // Each value is narrowed to float before it is added to a double sum. The narrowing can
      // shift the last digits, and with them the rounding of a mean that lies close to a half.
      sums[i] += static_cast<float>(cmr[kDemoFigures[i]]);
    }
  }
  for (int i = 0; i < kondatehyo::kFigures; ++i) {
    EXPECT_EQ(hyo.figures[i].k, kDemoFigures[i]);
    // 21 is the number of rows asserted above; the mean is taken over plans, from the unrounded
    // values and not from the printed texts.
    EXPECT_EQ(hyo.mean[i], printf_text(kDemoFormats[i], sums[i] / 21)) << i;
  }
  // XGRAPH.DAT is indexed by the same nutrient numbers as a .CMR and printed in the same formats.
  const std::vector<double> xgraph = cmr_values(pc::host_path("data\\XGRAPH.DAT"));
  for (int i = 0; i < kondatehyo::kFigures; ++i) EXPECT_EQ(hyo.kijun[i], printf_text(kDemoFormats[i], xgraph[kDemoFigures[i]]));
}

TEST_F(Kondatehyo, IngredientsGoByColourOnceADayWithoutSeasoningsAndDrinks) {
  const kondatehyo::Hyo hyo = table("HS2610*");
  ASSERT_FALSE(hyo.rows.empty());
  const kondatehyo::Gyo& first = hyo.rows[0];  // ごはん, 牛乳, 鶏のから揚げ, ひじきの煮物, 豆腐とわかめのみそ汁
  const std::pair<const char*, int> colours[] = {
      {"鶏肉", kondatehyo::kAka},    {"ひじき", kondatehyo::kAka},   {"わかめ", kondatehyo::kAka},
      {"普通牛乳", kondatehyo::kAka}, {"ごはん", kondatehyo::kKi},   {"調合油", kondatehyo::kKi},
      {"しょうが", kondatehyo::kMidori}, {"にんじん", kondatehyo::kMidori}, {"根深ねぎ", kondatehyo::kMidori},
  };
  for (const auto& [name, iro] : colours) {
    const auto& list = first.zairyo[iro];
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << pc::sjis_to_utf8(name) << " in colour " << iro;
  }
  // Every food of the groups 16 and 17 is left out, by the names the table would give it.
  pc::test::TestHost host;
  pc::File table_file, names;
  ASSERT_TRUE(table_file.open(datapath("FTABLE25.DAT"), "rb"));
  ASSERT_TRUE(names.open(datapath("FNAME40.DAT"), "rb"));
  pc::File seibun;
  ASSERT_TRUE(seibun.open(datapath("SEIBUN.DAT"), "r"));
  // A short name can stand for several foods, one in a left-out group and another not. Such a name
  // is in both sets and may rightly appear in the table.
  std::set<std::string> left_out, kept;
  for (const Binding& b : read_seibun_dat(seibun).foods) {
    // The element read lands in the global el, so its group must be used before the next read.
    read_element_at(table_file, b.food);
    (el.gun == 16 || el.gun == 17 ? left_out : kept).insert(b.short_name);
  }
  // Without a known seasoning among the left-out names, the loop below could pass without testing
  // anything.
  ASSERT_TRUE(left_out.count("食塩") + left_out.count("こいくちしょうゆ") > 0);
  for (const kondatehyo::Gyo& row : hyo.rows) {
    // The set is new for each row but spans its three colours: a food may return on another day,
    // yet not appear twice in one day, not even under two colours.
    std::set<std::string> seen;
    for (const auto& list : row.zairyo) {
      for (const std::string& name : list) {
        EXPECT_TRUE(seen.insert(name).second) << row.plan << " " << pc::sjis_to_utf8(name) << " twice";
        EXPECT_TRUE(left_out.count(name) == 0 || kept.count(name) > 0) << row.plan << " " << pc::sjis_to_utf8(name);
      }
    }
  }
}

// A kitchen without ALLERGEN.DAT gets the table without the allergens' column.
TEST_F(Kondatehyo, TheDemoMonthIsOnePageWithEveryDishTheFontEmbeddedAndTheNotes) {
  fs::remove(pc::host_path("data\\ALLERGEN.DAT"));
  // The kitchen's name and one note of its own; that note takes the place of the standard
  // sentence, whose absence is checked further down.
  write_host(pc::host_path("data\\KONDHYO.DAT"), kondhyo_text({"みどり学園給食センター", {"牛乳は毎日つきます。"}}));
  const Outcome made = kondatehyo("'HS2610*' -o menu.pdf");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "menu.pdf\n");
  EXPECT_EQ(pages("menu.pdf"), 1);
  const std::string text = pdftotext("menu.pdf");
  for (const std::string& plan : demo_lunches()) {
    for (const std::string& dish : demo_dishes(plan)) EXPECT_NE(text.find(dish), std::string::npos) << plan << " " << dish;
  }
  const std::vector<std::string> first = demo_dishes("HS261001");
  size_t at = 0;
  for (const std::string& dish : first) {
    // Each search starts where the previous dish was found, so a dish printed ahead of its
    // predecessor is missed. Once one is missing, at is npos and the rest fail too.
    at = text.find(dish, at);
    EXPECT_NE(at, std::string::npos) << dish << " in its order";
  }
  for (const char8_t* part : {u8"令和8年10月（2026年）給食献立表（昼食）", u8"みどり学園給食センター",
                              u8"牛乳は毎日つきます。", u8"日本食品標準成分表（八訂）から引用", u8"1/1", u8"平均（21回）"}) {
    EXPECT_NE(text.find(u8(part)), std::string::npos) << u8(part);
  }
  EXPECT_EQ(text.find(u8(u8"献立は都合により")), std::string::npos) << "the kitchen's notes stand instead";
  const std::string fonts = run("pdffonts menu.pdf").out;
  EXPECT_NE(fonts.find("IPAexGothic"), std::string::npos) << fonts;
  std::istringstream lines(fonts);
  std::string line;
  int listed = 0;
  for (int n = 0; std::getline(lines, line); ++n) {
    // pdffonts prints two lines of heading before its list of fonts.
    if (n < 2) continue;
    ++listed;
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << "embedded and subset: " << line;
  }
  // An empty list would pass the loop above without any font being checked.
  EXPECT_GT(listed, 0);
}

// Each row's allergens are its plan's foods', mandatory ones first; the column stands on
// every page, the rows it makes longer going on to a second.
TEST_F(Kondatehyo, EachRowNamesItsPlansAllergens) {
  // With food 6 as the only entry, a row can name wheat or nothing; an allergen from any other
  // source would show up.
  write_host(pc::host_path("data\\ALLERGEN.DAT"), pc::utf8_to_sjis(u8(u8"6 推定 小麦\r\n")));
  const kondatehyo::Hyo hyo = table("HS2610*");
  ASSERT_EQ(hyo.rows.size(), 21u);
  int with_wheat = 0;
  for (const kondatehyo::Gyo& row : hyo.rows) {
    EXPECT_TRUE(row.allergens.empty() || row.allergens == std::vector<std::string>{pc::utf8_to_sjis(u8(u8"小麦"))})
        << row.plan;
    with_wheat += row.allergens.empty() ? 0 : 1;
  }
  EXPECT_GT(with_wheat, 0) << "食パン (food 6) is on some days";
  // Puts the demo's own file back for the second half of the test, from the shared folder that no
  // test changes.
  write_host(pc::host_path("data\\ALLERGEN.DAT"), read_host(demo() / "data" / "ALLERGEN.DAT"));
  const kondatehyo::Hyo demo_hyo = table("HS2610*");
  std::vector<std::string> first;
  for (const std::string& a : demo_hyo.rows[0].allergens) first.push_back(pc::sjis_to_utf8(a));
  EXPECT_EQ(first, (std::vector<std::string>{u8(u8"乳"), u8(u8"大豆"), u8(u8"鶏肉")})) << "ごはん 牛乳 鶏のから揚げ …";
  ASSERT_EQ(kondatehyo("'HS2610*' -o menu.pdf").status, 0);
  EXPECT_EQ(pages("menu.pdf"), 2);
  for (int page : {1, 2}) EXPECT_NE(pdftotext("menu.pdf", page).find(u8(u8"アレルゲン")), std::string::npos) << page;
  EXPECT_NE(pdftotext("menu.pdf", 1).find(u8(u8"乳･大豆･鶏肉")), std::string::npos);
}

TEST_F(Kondatehyo, AMonthOfThirtyOnePlansTakesTwoPagesWithTheHeadingOnEach) {
  // Ten November lunches beside October's 21: copies of the first ten.
  const std::vector<std::string> plans = demo_lunches();
  for (int i = 0; i < 10; ++i) {
    // The days run from 2 to 11, padded to two digits: i = 0 gives HS261102 and i = 9 gives
    // HS261111.
    const std::string to = "HS2611" + std::string(i + 2 < 10 ? "0" : "") + std::to_string(i + 2);
    // All four files of a plan are copied under the new name, so the November plans are as
    // complete as October's.
    for (const char* ext : {".KDT", ".BAI", ".NIN", ".CMR"}) fs::copy_file(plan_file(plans[i] + ext), plan_file(to + ext));
  }
  pc::forget_listings();
  const Outcome made = kondatehyo("'HS26*' -o menu.pdf");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(pages("menu.pdf"), 2);
  for (int page = 1; page <= 2; ++page) {
    const std::string text = pdftotext("menu.pdf", page);
    // The wave dash of the Shift-JIS title is U+FF5E in CP932.
    EXPECT_NE(text.find(u8(u8"令和8年10月\uFF5E11月（2026年）給食献立表（昼食）")), std::string::npos) << text;
    EXPECT_NE(text.find(u8(u8"献立名")), std::string::npos) << page;
    EXPECT_NE(text.find(u8(u8"からだをつくる")), std::string::npos) << page;
    EXPECT_NE(text.find(std::to_string(page) + "/2"), std::string::npos) << page;
  }
  // The mean stands on the last page and counts the plans of both pages, 21 and 10.
  EXPECT_NE(pdftotext("menu.pdf", 2).find(u8(u8"平均（31回）")), std::string::npos);
}

// Each case fails for a different reason but must end alike: status 1, a message that names the
// cause, and neither the PDF nor its .part file left behind.
TEST_F(Kondatehyo, BadInputIsSaidAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::string args;
    std::string env;
    const char8_t* said;
  } cases[] = {
      {"a pattern nothing matches", "'HS9901*' -o menu.pdf", "", u8"HS9901*で検索しても該当ﾌｧｲﾙありません"},
      {"a pattern out of the folder", "'../*' -o menu.pdf", "", u8"は名前に使えません"},
      {"a missing font", "'HS2610*' -o menu.pdf", "VAXEL_KONDATEHYO_FONT=/nonexistent/ipaexg.ttf ",
       u8"/nonexistent/ipaexg.ttfがありません"},
      {"a file that is no font", "'HS2610*' -o menu.pdf", "VAXEL_KONDATEHYO_FONT=DATA.ENV ", u8"DATA.ENVはフォントとして読めません"},
  };
  for (const Case& c : cases) {
    // c.env is empty or ends in a blank, so the shell sets the variable for this one run. DATA.ENV
    // serves as the file that is no font because SetUp has written it into this folder.
    const Outcome o = run(c.env + VAXEL_KONDATEHYO + " " + c.args);
    EXPECT_EQ(o.status, 1) << c.what;
    EXPECT_NE(o.err.find(u8(c.said)), std::string::npos) << c.what << ": " << o.err;
    EXPECT_FALSE(fs::exists("menu.pdf")) << c.what;
    EXPECT_FALSE(fs::exists("menu.pdf.part")) << c.what;
  }
  // Status 2 is for a wrong command line, here no pattern or two of them; bad data gives 1.
  EXPECT_EQ(kondatehyo("").status, 2);
  EXPECT_EQ(kondatehyo("a b").status, 2);
}

TEST_F(Kondatehyo, APlanFileCutShortOrMissingIsSaidAndLeavesNoFile) {
  const std::string cmr = read_host(plan_file("HS261015.CMR"));
  // Half of the bytes leave the file readable but with too few values, which must be told apart
  // from a missing file.
  write_host(plan_file("HS261015.CMR"), cmr.substr(0, cmr.size() / 2));
  const Outcome cut = kondatehyo("'HS2610*' -o menu.pdf");
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find(u8(u8"HS261015.CMRが途中で切れています")), std::string::npos) << cut.err;
  EXPECT_FALSE(fs::exists("menu.pdf"));
  fs::remove(plan_file("HS261016.KDT"));
  // The first plan is made whole again, so the second run has only the missing .KDT to report.
  write_host(plan_file("HS261015.CMR"), cmr);
  pc::forget_listings();
  const Outcome missing = kondatehyo("'HS2610*' -o menu.pdf");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(u8(u8"HS261016.KDTがありません")), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists("menu.pdf"));
  EXPECT_TRUE(fs::is_empty(".") || !fs::exists("menu.pdf.part"));
}

TEST_F(Kondatehyo, WithoutAFileNameThePdfGoesToThePrintFolderUnderThePrintoutsName) {
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  // Run from a folder without a DATA.ENV, so the data folder has to be given; the printed path is
  // relative to that folder, and the lines below put elsewhere/ in front of it.
  const Outcome made = kondatehyo("'H?2610*' --data ../data --png");
  fs::current_path("..");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string path = made.out.substr(0, made.out.find('\n'));
  EXPECT_EQ(path.rfind("print/", 0), 0u) << path;
  // The pattern is part of the file name, with ? and * turned into underscores: H?2610* becomes
  // H_2610_.
  EXPECT_NE(path.find(u8(u8"-001-献立表-H_2610_.pdf")), std::string::npos) << path;
  EXPECT_TRUE(fs::exists("elsewhere/" + path));
  std::string png = "elsewhere/" + path;
  png.replace(png.size() - 4, 4, ".png");
  ASSERT_TRUE(fs::exists(png));
  const std::string bytes = read_host(png);
  // A PNG has its 8-byte signature, then the length and type of the header chunk, 4 bytes each,
  // then width at 16 and height at 20. The lambda below reads up to byte 23.
  ASSERT_GT(bytes.size(), 24u);
  // PNG numbers are big-endian: 00 00 06 DA is 6 * 256 + 218 = 1754. Each char passes through
  // uint8_t first, since a signed DA would otherwise spread its sign over the higher bits.
  const auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  // 297 mm / 25.4 * 150 is 1753.9 and 210 mm gives 1240.2, which round to these sizes.
  EXPECT_EQ(be32(16), 1754u) << "A4 landscape at 150 dpi";
  EXPECT_EQ(be32(20), 1240u);
}

// The page as it looks, against a small picture of it kept beside the tests: a change of
// the layout moves far more than the 0.5 % of pixels that a renderer's rounding may.
TEST_F(Kondatehyo, TheDemoPageLooksAsItsReferencePicture) {
  fs::remove(pc::host_path("data\\ALLERGEN.DAT"));
  ASSERT_EQ(kondatehyo("'HS2610*' -o menu.pdf").status, 0);
  // -singlefile leaves the page number out of the name, so the picture is look.png.
  ASSERT_EQ(run("pdftoppm -r 30 -png -singlefile menu.pdf look").status, 0);
  const std::string reference = std::string(VAXEL_SOURCE_DIR) + "/tests/kondatehyo/expected/demo-october.png";
  cairo_surface_t* want = cairo_image_surface_create_from_png(reference.c_str());
  cairo_surface_t* got = cairo_image_surface_create_from_png("look.png");
  // cairo reports an unreadable file through the surface's status and not by a null pointer, so
  // this comes before any use of the pixels.
  ASSERT_EQ(cairo_surface_status(want), CAIRO_STATUS_SUCCESS) << reference;
  ASSERT_EQ(cairo_surface_status(got), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(want);
  const int height = cairo_image_surface_get_height(want);
  // The loop walks both pictures with the size of the reference, so they must agree before a pixel
  // is read.
  ASSERT_EQ(cairo_image_surface_get_width(got), width);
  ASSERT_EQ(cairo_image_surface_get_height(got), height);
  constexpr int kTolerance = 48;  // of a channel's 255
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the stride, in bytes, because a row may be longer than its pixels; each
    // picture uses its own.
    const uint32_t* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(want) + y * cairo_image_surface_get_stride(want));
    const uint32_t* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(got) + y * cairo_image_surface_get_stride(got));
    for (int x = 0; x < width; ++x) {
      // Shifts 0, 8 and 16 take blue, green and red; the top byte is not compared.
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF)) > kTolerance) {
          ++differing;
          // A pixel counts once, however many of its channels differ.
          break;
        }
      }
    }
  }
  cairo_surface_destroy(want);
  cairo_surface_destroy(got);
  // Times 200 is the 0.5 % in whole numbers: of 80,000 pixels, 400 may differ.
  EXPECT_LE(differing * 200, static_cast<long>(width) * height) << differing << " of " << width * height << " pixels differ";
}


// The allergy table of the demo's October lunches: each diner whom a day's foods concern,
// with the dishes and foods that hold their allergens and how they are served.
TEST_F(Kondatehyo, TheAllergyTableNamesTheConcernedDinersTheirFoodsAndHowTheyAreServed) {
  const Outcome made = kondatehyo("--allergy 'HS2610*' -o allergy.pdf");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string text = pdftotext("allergy.pdf");
  for (const char8_t* said : {u8"令和8年10月（2026年）アレルギー対応表（昼食）", u8"八宝菜：ブラックタイガー(えび)",
                              u8"ハンバーグ：鶏卵(卵)", u8"牛乳：普通牛乳(乳)", u8"コッペパン：コッペパン(小麦)",
                              u8"弁当持参", u8"代替", u8"1/1"}) {
    EXPECT_NE(text.find(u8(said)), std::string::npos) << u8(said);
  }
  EXPECT_EQ(text.find("C-01"), std::string::npos) << "no soba nor peanuts this month";
  EXPECT_EQ(text.find(u8(u8"献立表")), std::string::npos);
}

// A day that concerns nobody is left out; one whose .NIN serves nobody of a diner's
// category does not concern them, one without a .NIN might.
TEST_F(Kondatehyo, TheAllergyTableLeavesOutTheDaysThatConcernNobody) {
  const fs::path allergy = pc::host_path("data\\ALLERGY.DAT");
  // One diner a line, with tabs between name, category, allergens and serving, and ・ between
  // several allergens. C-01's allergens occur on no day of the month, so only B-01 can make a row.
  write_host(allergy, pc::utf8_to_sjis(u8(u8"B-01\t高学年\tえび\t除去\r\nC-01\t生徒\tそば・落花生\t除去\r\n")));
  // Sets exactly owner read and write, as a file that others may read is refused.
  fs::permissions(allergy, fs::perms::owner_read | fs::perms::owner_write);
  // Hides the fixture's table within this test: it makes the allergy table instead and returns the
  // message too, since one of the calls below is meant to fail. On failure the table is empty.
  const auto table = [] {
    pc::test::TestHost host;
    ev = Env();
    initenv();
    kondatehyo::TaiouHyo hyo;
    std::string error;
    const bool made = kondatehyo::make_taiou_hyo("HS2610*", hyo, error);
    return std::pair{made ? hyo : kondatehyo::TaiouHyo{}, pc::sjis_to_utf8(error)};
  };
  const auto [hyo, error] = table();
  ASSERT_EQ(hyo.rows.size(), 1u) << error;
  EXPECT_EQ(hyo.rows[0].plan, "HS261020");
  ASSERT_EQ(hyo.rows[0].diners.size(), 1u);
  const kondatehyo::Taiou& d = hyo.rows[0].diners[0];
  EXPECT_EQ(d.name, "B-01");
  EXPECT_EQ(d.allergens, std::vector<std::string>{pc::utf8_to_sjis(u8(u8"えび"))});
  EXPECT_EQ(d.dishes, std::vector<std::string>{pc::utf8_to_sjis(u8(u8"八宝菜：ブラックタイガー(えび)"))});
  EXPECT_EQ(pc::sjis_to_utf8(d.serving), u8(u8"除去"));

  // The fourth count is the only zero, and it is what leaves B-01's category without anybody that
  // day.
  write_host(plan_file("HS261020.NIN"), "24\r\n62\r\n58\r\n0\r\n96\r\n28\r\n");
  // A month that concerns nobody is reported with a message, not given as an empty table.
  EXPECT_NE(table().second.find(u8(u8"アレルギー対応の対象者はいません")), std::string::npos);
  fs::remove(plan_file("HS261020.NIN"));
  EXPECT_EQ(table().first.rows.size(), 1u) << "without a .NIN the plan's diners are not known";
}

TEST_F(Kondatehyo, AnAllergyFileOthersMayReadIsSaidAndMakesNoPdf) {
  // Adds the one bit and keeps the rest of the mode, so reading by others is the only thing that
  // changes.
  fs::permissions(pc::host_path("data\\ALLERGY.DAT"), fs::perms::others_read, fs::perm_options::add);
  const Outcome o = kondatehyo("--allergy 'HS2610*' -o allergy.pdf");
  EXPECT_EQ(o.status, 1);
  // The message must name the command that mends the mode, not merely refuse the file.
  EXPECT_NE(o.err.find("chmod o-rwx"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists("allergy.pdf"));
  EXPECT_FALSE(fs::exists("allergy.pdf.part"));
}


// A table of several pages: the heading and the page number on each, and a page that begins
// among a day's diners says that day.
TEST_F(Kondatehyo, AnAllergyTableOfSeveralPagesSaysItsHeadingAndTheDayOnEachPage) {
  const fs::path allergy = pc::host_path("data\\ALLERGY.DAT");
  std::string diners;
  // Eight diners with the same allergen make every day with milk eight entries long, so days are
  // likely to run over the end of a page.
  for (int i = 1; i <= 8; ++i) diners += "D-0" + std::to_string(i) + u8(u8"\t低学年\t乳\t代替\r\n");
  write_host(allergy, pc::utf8_to_sjis(diners));
  fs::permissions(allergy, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(kondatehyo("--allergy 'HS2610*' -o allergy.pdf").status, 0);
  const int n = pages("allergy.pdf");
  // On a single page nothing below would test a continued day.
  ASSERT_GT(n, 1);
  for (int page = 1; page <= n; ++page) {
    const std::string text = pdftotext("allergy.pdf", page);
    EXPECT_NE(text.find(u8(u8"アレルギー対応表")), std::string::npos) << page;
    EXPECT_NE(text.find(u8(u8"料理と食品")), std::string::npos) << page;
    EXPECT_NE(text.find(std::to_string(page) + "/" + std::to_string(n)), std::string::npos) << page;
    std::stringstream lines(text);
    std::string first;  // the page's first diner's line
    for (std::string line; first.empty() && std::getline(lines, line);) {
      // Cuts off the indentation that -layout leaves, so the first character is that of the
      // leftmost column.
      if (line.find("D-0") != std::string::npos) first = line.substr(line.find_first_not_of(' '));
    }
    // The line must begin with the day's number. If a page continued a day without repeating it,
    // the line would begin with the diner's D-0 and fail here.
    EXPECT_TRUE(!first.empty() && first[0] >= '1' && first[0] <= '9') << page << ": " << first;
  }
}
}  // namespace
