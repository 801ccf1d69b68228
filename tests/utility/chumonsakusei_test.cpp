/*
 * Checks how menu plans become order lines, from the choice of plans on the screen to the exact
 * bytes in each shop's .CHU file. The fixture writes small plan, shop and factor files, marks
 * plans in the shared mark array, and then either calls chumonsho_out directly or plays keys into
 * the screens. Results are read back from the files, the screen cells and the pauses the host
 * recorded. The data files and the marks must be in place before a run starts, and since runs
 * append to the .CHU files, loops over cases remove them in between.
 */
#include "zorvut/chumonsakusei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kill.h"
#include "tests/support/opens.h"
#include "tests/support/snapshot.h"
#include "tests/utility/plan_kitchen.h"
#include "zorvut/chumonsho.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class OrderSheets : public PlanKitchen {
 protected:
  void SetUp() override {
    PlanKitchen::SetUp();
    // The names, file marks and plan marks are shared with the code under test, so they are
    // emptied here; otherwise one test's state could show up in the next.
    for (auto& name : misename) name.clear();
    for (auto& u : umu) u.clear();
    mark.fill(0);
    // With the default counts 10 and 20 these factors give 10 * 1.0 + 20 * 0.5 = 20 weighted
    // servings for 30 people. Most expected lines below carry that pair, 20 and 30.
    put("内訳.dat", crlf({"小学生 1.0", "教職員 0.5"}));
    put("MISENAME.dat", crlf({"八百屋"}));
  }

  struct Row {
    int food;  // 0: a dish header row
    double grams;
  };
  // The four files of a plan; rows as the editor writes them.
  static void plan(const std::string& name, const std::vector<Row>& rows,
                   const std::vector<int>& counts = {10, 20, 0, 0, 0, 0}) {
    std::string kdt, bai, nin;
    for (const Row& r : rows) {
      char line[64];
      // A row without a food is written as 0000 followed by its dish text, so the number at the
      // start of the line tells the two kinds of row apart.
      std::snprintf(line, sizeof line, r.food > 0 ? "%04d\r\n" : "%04d[主菜]1,ハンバーグ\r\n", r.food);
      kdt += line;
      // The file holds grams divided by 100: 40 g is written as 0.400000 and is expected back as
      // 40 in the order line. Header rows get 1.0, which must never turn into an order.
      std::snprintf(line, sizeof line, "%lf\r\n", r.food > 0 ? r.grams / 100 : 1.0);
      bai += line;
    }
    for (const int c : counts) nin += std::to_string(c) + "\r\n";
    put("KONDATE\\" + name + ".KDT", kdt);
    put("KONDATE\\" + name + ".BAI", bai);
    put("KONDATE\\" + name + ".NIN", nin);
    plans({name});
  }
  // CHUMON.DAT with the first shop of each food (the second is always 9).
  static void first_shops(const std::vector<std::pair<int, int>>& foods) {
    // The file reaches as far as the highest food number, with food n at record n - 1. Foods in
    // the gaps stay all zero, which means shop 0 and so no order.
    int last = 0;
    for (const auto& f : foods) last = std::max(last, f.first);
    std::string bytes(static_cast<size_t>(last) * kChuSize, '\0');
    for (const auto& [food, shop] : foods) {
      Chu c;
      // The second shop is a decoy: if the code took it instead of the first, the line would land
      // in 8.CHU and the file checks would fail.
      c.misebango[0] = static_cast<int16_t>(shop);
      c.misebango[1] = 9;
      uint8_t b[kChuSize];
      pack_chu(c, b);
      bytes.replace(static_cast<size_t>(food - 1) * kChuSize, kChuSize, reinterpret_cast<const char*>(b), kChuSize);
    }
    put("CHUMON.DAT", bytes);
  }
  // Packs the expected lines one after another, so a comparison covers the order and number of the
  // lines as well as their values.
  static std::string bytes_of(const std::vector<Chumon>& lines) {
    std::string bytes;
    for (const Chumon& c : lines) {
      uint8_t b[kChumonSize];
      pack_chumon(c, b);
      bytes.append(reinterpret_cast<const char*>(b), kChumonSize);
    }
    return bytes;
  }
  static std::vector<std::string> chu_files() {
    std::vector<std::string> names;
    // Directory order is unspecified, hence the sort below. Folders whose names end in .CHU are
    // listed too, which matters to the cases that put a folder in a file's place.
    for (const auto& e : std::filesystem::directory_iterator("data")) {
      const std::string name = e.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".CHU") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The listed plans, each marked.
  static void marked(const std::vector<std::string>& names) {
    list(names);
    // Cell i of mark belongs to the i-th listed name, so the list has to be set with the same
    // names in the same order.
    for (size_t i = 0; i < names.size(); ++i) mark[i] = 1;
  }

  // The order-sheet data list on the keys; true when it returned before they ran out.
  static bool run_list(TestHost& host) {
    start(host);
    const pc::test::RunResult r = pc::test::run(chumonshosakusei);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
  // Does the same for any function, so that a single screen can be tested without passing through
  // the ones before it. False means the body was still waiting for a key, which leaves its screen
  // standing for the checks.
  template <class F>
  static bool run(TestHost& host, F&& body) {
    start(host);
    const pc::test::RunResult r = pc::test::run(body);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }

  // Only the low byte of the colour word is compared, because a screen cell's attribute is a
  // single byte.
  static uint8_t cell_attr(int code) { return static_cast<uint8_t>(coloratr(code) & 0xFF); }
  // The shop list's cursor stands on shop index k (0-based cells of the screen).
  static bool shop_under_cursor(int k) {
    // The list runs down 23 rows and then moves 25 cells right: index 22 is at column 1, row 23,
    // index 23 at column 26, row 1, and index 49 at column 51, row 4.
    const int x = 25 * (k / 23) + 1;
    const int y = k % 23 + 1;
    // The cells just outside both ends must not have the cursor colour, so a cursor that is too
    // wide or left behind in the next column fails as well.
    return pc::screen().at(x, y).attr == cell_attr(39) && pc::screen().at(x + 24, y).attr == cell_attr(39) &&
           pc::screen().at(x + 25, y).attr != cell_attr(39) && pc::screen().at(x - 1, y).attr != cell_attr(39);
  }
  // Plans stand 13 to a column, each 9 cells wide, from row 11 down: index 13 is at column 10, row
  // 11.
  static uint8_t plan_cell_attr(int i) { return pc::screen().at(9 * (i / 13) + 1, i % 13 + 11).attr; }
};

// ---------------------------------------------------------------- the shop list

TEST_F(OrderSheets, TheShopCursorFollowsTypedNumbersAndCursorKeys) {
  // Digits join up while the number stays within 50: 1 and 2 give 12, but 67 is too large, so the
  // 7 starts anew. Cursor keys, F3 and space leave the digits alone, while minus drops them and
  // goes to shop 1. Right adds 23 to the index only if that shop exists: 26 + 23 = 49 is shop 50,
  // but 27 + 23 = 50 is past the end and the cursor stays.
  const struct {
    const char* name;
    Keys keys;
    int shop;
  } cases[] = {
      {"no key", Keys(), 1},
      {"1 2", Keys().text("12"), 12},
      {"6 7 is beyond 50", Keys().text("67"), 7},
      {"5 0", Keys().text("50"), 50},
      {"5 1 is beyond 50", Keys().text("51"), 1},
      {"0", Keys().text("0"), 1},
      {"minus", Keys().text("12-"), 1},
      {"minus empties the digits", Keys().text("1-2"), 2},
      {"a move between digits", Keys().text("1").key(Key::Down).text("2"), 12},
      {"F3 and space between digits", Keys().text("1").key(Key::F3).text(" 2"), 12},
      {"down", Keys().key(Key::Down, 3), 4},
      {"up at the first", Keys().key(Key::Up), 1},
      {"down at the last", Keys().text("50").key(Key::Down), 50},
      {"right", Keys().key(Key::Right), 24},
      {"right twice", Keys().key(Key::Right, 2), 47},
      {"right from the third column", Keys().key(Key::Right, 3), 47},
      {"right from index 26", Keys().text("27").key(Key::Right), 50},
      {"right from index 27", Keys().text("28").key(Key::Right), 28},
      {"left", Keys().text("24").key(Key::Left), 1},
      {"left in the first column", Keys().text("23").key(Key::Left), 23},
  };
  for (const auto& c : cases) {
    // The 2 answers the question that comes before the list and keeps the files; only then do the
    // keys of the case reach the list.
    TestHost host(Keys().text("2"));
    host.feed(c.keys);
    EXPECT_FALSE(run_list(host)) << c.name;
    char shown[32];
    // The prompt first stands without blanks around it and gets them once a key was pressed.
    // strlen counts Shift_JIS bytes, which equal screen cells here, since a two-byte character
    // fills two cells.
    std::snprintf(shown, sizeof shown, c.keys.events().empty() ? "店番号:%2d" : " 店番号:%2d ", c.shop);
    EXPECT_EQ(screen_cells(1, 0, static_cast<int>(std::strlen(shown))), pc::sjis_to_utf8(shown)) << c.name;
    EXPECT_TRUE(shop_under_cursor(c.shop - 1)) << c.name;
  }
}

TEST_F(OrderSheets, TheListShowsEachShopWithTheMarkOfItsFile) {
  put("MISENAME.dat", crlf({"八百屋", "魚屋", "肉屋"}));
  // An empty file is enough for the mark, and it belongs to shop 2 because files are numbered from
  // 0.
  put("1.CHU", "");
  TestHost host(Keys().text("2"));
  EXPECT_FALSE(run_list(host));
  EXPECT_EQ(screen_cells(1, 1, 24), u8(u8" 1　八百屋") + std::string(14, ' '));
  EXPECT_EQ(screen_cells(1, 2, 24), u8(u8" 2有魚屋") + std::string(16, ' '));
  EXPECT_EQ(screen_cells(26, 1, 24), u8(u8"24　") + std::string(20, ' '));
  EXPECT_EQ(screen_cells(51, 4, 24), u8(u8"50　") + std::string(20, ' '));
  EXPECT_NE(screen_line(0).find(u8(u8"注文書ﾃﾞｰﾀ一覧")), std::string::npos);
  EXPECT_NE(screen_line(24).find(u8(u8"TAB:店名 F1:献立ﾌｧｲﾙ選択 ﾘﾀｰﾝ:注文書表示 -:訂正 ESC:終了")), std::string::npos);
}

TEST_F(OrderSheets, TheNewQuestionRemovesKeepsOrLeaves) {
  // 1 removes the files of all shops, 2 keeps them, and 0 leaves at once without touching them.
  // Only after 0 does run_list return true, since the other answers end at a list that waits for
  // keys.
  const struct {
    const char* answer;
    bool kept;
    bool list_shown;  // the list waits for keys
  } cases[] = {{"1", false, true}, {"2", true, true}, {"0", true, false}};
  for (const auto& c : cases) {
    for (const char* file : {"0.CHU", "7.CHU", "49.CHU", "50.CHU"}) put(file, "0123456789abcdef");
    TestHost host(Keys().text(c.answer));
    EXPECT_EQ(run_list(host), !c.list_shown) << c.answer;
    EXPECT_EQ(exists("0.CHU"), c.kept) << c.answer;
    EXPECT_EQ(exists("7.CHU"), c.kept) << c.answer;
    EXPECT_EQ(exists("49.CHU"), c.kept) << c.answer;
    EXPECT_TRUE(exists("50.CHU")) << c.answer;  // no shop's file
    if (c.list_shown) {
      // Shop 8 is the one whose file is 7.CHU, so the mark on the list has to agree with what is
      // left on disk.
      EXPECT_EQ(screen_cells(1, 8, 4), c.kept ? u8(u8" 8有") : u8(u8" 8　")) << c.answer;
    }
    EXPECT_TRUE(host.pauses.empty()) << c.answer;
  }
}

TEST_F(OrderSheets, AFileThatCannotBeRemovedIsSaidAndStaysMarked) {
  folder("3.CHU\\x");  // a folder with something in it: no removal takes it away
  put("5.CHU", "0123456789abcdef");
  // One failed removal must not stop the others: 5.CHU still goes, and the marks follow what is
  // really there, so shop 4 keeps its mark while shop 6 loses it.
  TestHost host(Keys().text("1"));
  EXPECT_FALSE(run_list(host));
  EXPECT_TRUE(paused_on(host, u8"data\\3.CHUを削除できません"));
  EXPECT_FALSE(exists("5.CHU"));
  EXPECT_EQ(screen_cells(1, 4, 4), u8(u8" 4有"));
  EXPECT_EQ(screen_cells(1, 6, 4), u8(u8" 6　"));
  EXPECT_EQ(screen_line(23).find(u8(u8"削除できません")), std::string::npos);  // the list drawn over it
}

// ---------------------------------------------------------------- shop names

TEST_F(OrderSheets, TheNameBoxStandsAwayFromTheRowItEdits) {
  const struct {
    int now;
    int line;  // 1-based top line of the box
  } cases[] = {{0, 20}, {12, 20}, {13, 5}, {22, 5}, {23, 20}, {35, 20}, {36, 5}, {45, 5}, {46, 20}, {49, 20}};
  for (const auto& c : cases) {
    misename[c.now] = "魚屋";
    TestHost host;
    // Without keys the box is still open when the run ends, so its position and the name in it can
    // be read from the screen.
    EXPECT_FALSE(run(host, [&] { misenametese(c.now, 23); })) << c.now;
    EXPECT_NE(screen_line(c.line - 1).find(u8(u8"店名入力")), std::string::npos) << c.now;
    EXPECT_EQ(screen_line(c.line == 5 ? 19 : 4).find(u8(u8"店名入力")), std::string::npos) << c.now;
    EXPECT_EQ(screen_cells(35, c.line, 4), u8(u8"魚屋")) << c.now;
  }
}

TEST_F(OrderSheets, TabSavesAllFiftyNamesWithTheirBlanks) {
  put("MISENAME.dat", crlf({"八百屋", "魚屋", "肉屋"}));
  // The literal is split after \x19 because a hex escape takes every hex digit that follows, and
  // A, B and C are hex digits.
  TestHost host(Keys().text("2").text("2\t\x19" "ABC\r\033"));
  EXPECT_TRUE(run_list(host));
  // Names that went through the list are saved filled with blanks to 20 bytes: 八百屋 has 6 bytes and
  // gets 14 blanks. The newly typed name is saved as typed.
  std::vector<std::string> lines = {std::string("八百屋") + std::string(14, ' '), "ABC",
                                    std::string("肉屋") + std::string(16, ' ')};
  // Shops without a name still get an empty line, so a name's line number stays its shop number.
  lines.resize(50);
  EXPECT_EQ(get("MISENAME.dat"), crlf(lines));
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(OrderSheets, ANameThatCannotBeSavedIsSaidAndTheListKeepsTheOldOne) {
  put("MISENAME.dat", crlf({"八百屋", "魚屋"}));
  const std::string before = get("MISENAME.dat");
  TestHost host(Keys().text("2").text("2\t\x19" "ABC\r"));
  {
    // Ten bytes cannot hold the names, so the save fails. The old file must survive, and the name
    // in memory must go back as well, or the list would show a name that was never stored.
    DiskFull full(10);
    EXPECT_FALSE(run_list(host));
  }
  EXPECT_TRUE(paused_on(host, u8"data\\MISENAME.datに書き込めません"));
  EXPECT_EQ(get("MISENAME.dat"), before);
  EXPECT_EQ(screen_cells(1, 2, 8), u8(u8" 2　魚屋"));
  EXPECT_EQ(std::string(misename[1]), std::string("魚屋") + std::string(16, ' '));
}

// ---------------------------------------------------------------- the plan choice

TEST_F(OrderSheets, TheTypedDateChoosesAMonthADayOrEveryPlan) {
  // The date starts at the third character of a plan's name, so plans that differ only in their
  // first two characters are found by the same date.
  for (const char* name : {"A1940512", "H1940513", "B1940601"}) plan(name, {{5, 40}});
  const struct {
    const char* typed;
    std::vector<std::string> listed;
  } cases[] = {
      {"9405\r", {"A1940512", "H1940513"}},
      {"940512", {"A1940512"}},  // six characters end the field by themselves
      {"\r", {"A1940512", "H1940513", "B1940601"}},
      {"94\r", {"A1940512", "H1940513", "B1940601"}},
  };
  for (const auto& c : cases) {
    TestHost host(Keys().text(c.typed));
    // kdtload goes on to wait at the list of plans, so the keys run out there and the result is
    // false.
    EXPECT_FALSE(run(host, kdtload)) << c.typed;
    EXPECT_EQ(listed(), c.listed) << c.typed;
    for (size_t i = 0; i < c.listed.size(); ++i) {
      EXPECT_EQ(screen_cells(1, 11 + static_cast<int>(i), 9), c.listed[i] + " ") << c.typed;
    }
    // The cell after the last match must be blank, which shows that the list ends there and no
    // other plan is displayed.
    EXPECT_EQ(screen_cells(1, 11 + static_cast<int>(c.listed.size()), 9), "         ") << c.typed;
  }
}

TEST_F(OrderSheets, APatternIsSaidWhenNothingMatchesAndTheDateIsAskedAgain) {
  const struct {
    const char* typed;
    std::u8string said;
  } cases[] = {
      {"9405\r", u8"??9405*で検索しても該当ﾌｧｲﾙありません"},
      {"940512", u8"??940512で検索しても該当ﾌｧｲﾙありません"},
      {"\r", u8"??*で検索しても該当ﾌｧｲﾙありません"},
  };
  // The searched pattern is two free characters and the typed date, with a * at the end unless all
  // six digits were given.
  for (const auto& c : cases) {
    TestHost host(Keys().text(c.typed));
    EXPECT_FALSE(run(host, kdtload)) << c.typed;
    // rfind with position 0 compares the start only, so whatever follows the message in the 42
    // cells is ignored.
    EXPECT_EQ(screen_cells(37, 14, 42).rfind(u8(c.said), 0), 0u) << c.typed;
    EXPECT_NE(screen_line(1).find(u8(u8"YYMM(DD)[ESC:終了]")), std::string::npos) << c.typed;
  }
}

TEST_F(OrderSheets, EscAtTheDateClosesTheChoice) {
  TestHost host(Keys().text("94\033"));
  EXPECT_TRUE(run(host, kdtload));
  EXPECT_TRUE(chu_files().empty());
}

TEST_F(OrderSheets, TheMarkCursorKeepsToTheList) {
  // The cursor moves over all cells, not just those with a plan. Right adds 13 and stays put if
  // that passes 92: from 2, six steps reach 80, and the seventh would need 93.
  const struct {
    const char* name;
    Keys keys;
    int index;
  } cases[] = {
      {"no move", Keys(), 0},
      {"down", Keys().key(Key::Down, 2), 2},
      {"up at the first", Keys().key(Key::Up), 0},
      {"down at the last", Keys().key(Key::Down, 100), 92},
      {"right", Keys().key(Key::Right), 13},
      {"right to the last column", Keys().key(Key::Right, 9), 91},
      {"right from index 80", Keys().key(Key::Down, 2).key(Key::Right, 7), 80},
      {"left in the first column", Keys().key(Key::Down, 12).key(Key::Left), 12},
      {"left", Keys().key(Key::Down, 12).key(Key::Right).key(Key::Left), 12},
      {"F3", Keys().key(Key::F3), 0},
  };
  for (const auto& c : cases) {
    list({"A1940512"});
    mark.fill(0);
    TestHost host(c.keys);
    // Space marks the cell under the cursor and Return ends the choice, so the mark reveals where
    // the cursor stood.
    host.feed(Keys().text(" \r"));
    WINDOW w;
    int result = 0;
    EXPECT_TRUE(run(host, [&] {
      WINopen(&w, 1, 11, 80, 25, kWinCurved, 7, 4);
      result = cndisp(&w);
    })) << c.name;
    // -2 reports that the choice was ended with Return; Esc gives -1, as the next test shows.
    EXPECT_EQ(result, -2) << c.name;
    for (int i = 0; i < kCmrNameMax; ++i) EXPECT_EQ(mark[i], i == c.index ? 1 : 0) << c.name << " " << i;
  }
}

// The colour of a mark wins over the colour of the cursor, so a marked cell looks the same with or
// without the cursor on it. Space toggles: pressed twice on cell 2, it leaves no mark there. Esc
// does not clear the marks itself, and cell 1 loses the cursor colour when the choice closes.
TEST_F(OrderSheets, MarkedPlansStayColouredAndEscCancels) {
  list({"A1940512", "H1940513", "B1940514"});
  const struct {
    Keys keys;
    std::vector<int> marks;
    std::vector<int> codes;  // of cells 0, 1, 2
    bool ended;
  } cases[] = {
      {Keys().text(" "), {1, 0, 0}, {37, 7, 7}, false},  // marked under the cursor
      {Keys().text(" ").key(Key::Down), {1, 0, 0}, {37, 39, 7}, false},
      {Keys().text(" ").key(Key::Down, 2).text("  ").key(Key::Up).text("\033"), {1, 0, 0}, {37, 7, 7}, true},
  };
  for (const auto& c : cases) {
    mark.fill(0);
    TestHost host(c.keys);
    WINDOW w;
    int result = 0;
    EXPECT_EQ(run(host, [&] {
      WINopen(&w, 1, 11, 80, 25, kWinCurved, 7, 4);
      result = cndisp(&w);
    }), c.ended);
    // result is only set when cndisp returned; in the other cases it was still waiting for a key.
    if (c.ended) {
      EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(std::vector<int>(mark.begin(), mark.begin() + 3), c.marks);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plan_cell_attr(i), cell_attr(c.codes[i])) << i;
  }
}

// ---------------------------------------------------------------- order lines

TEST_F(OrderSheets, RepeatedFoodsMakeOneLineWithTheirGramsSummed) {
  // Foods 7, 8 and 9 have the shop numbers 0, 51 and -1, none of them a shop, so they are passed
  // over without a message. Only food 123 is ordered.
  first_shops({{123, 3}, {7, 0}, {8, 51}, {9, -1}});
  plan("B1940512", {{0, 0}, {123, 40}, {7, 10}, {8, 5}, {9, 5}, {0, 0}, {123, 25}});
  marked({"B1940512"});
  TestHost host;
  EXPECT_TRUE(chumonsho_out());
  EXPECT_EQ(chu_files(), std::vector<std::string>{"2.CHU"});
  // 66 is the letter B and 512 is month and day from 0512. Both rows of food 123 become one line
  // of 40 + 25 = 65 grams.
  EXPECT_EQ(get("2.CHU"), bytes_of({{66, 512, 123, 20.0f, 30, 65.0f}}));
  EXPECT_EQ(mark[0], 0);
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(OrderSheets, EachFoodGoesToTheFileOfItsFirstShop) {
  const struct {
    int shop;
    const char* file;  // nullptr: no line
  } cases[] = {{1, "0.CHU"}, {3, "2.CHU"}, {50, "49.CHU"}, {0, nullptr}, {51, nullptr}, {-2, nullptr}};
  // Shop numbers run from 1 to 50 and the file is the number less one, so both ends and the values
  // just beyond them are tried.
  for (const auto& c : cases) {
    for (const std::string& name : chu_files()) std::filesystem::remove("data/" + name);
    first_shops({{12, c.shop}});
    plan("A1941231", {{12, 80}});
    marked({"A1941231"});
    TestHost host;
    EXPECT_TRUE(chumonsho_out()) << c.shop;
    if (c.file == nullptr) {
      EXPECT_TRUE(chu_files().empty()) << c.shop;
      continue;
    }
    EXPECT_EQ(chu_files(), std::vector<std::string>{c.file}) << c.shop;
    EXPECT_EQ(get(c.file), bytes_of({{65, 1231, 12, 20.0f, 30, 80.0f}})) << c.shop;
  }
}

TEST_F(OrderSheets, ServingsAreWeightedByTheFactorsAndMissingFactorsCountOne) {
  const struct {
    const char* name;
    std::vector<std::string> uchiwake;  // empty: no 内訳.dat
    std::vector<int> counts;
    float ninz;
    int oninz;
  } cases[] = {
      {"two factors", {"小学生 1.0", "教職員 0.5"}, {10, 20, 0, 0, 0, 0}, 20.0f, 30},
      {"beyond the categories", {"小学生 1.0", "教職員 0.5"}, {10, 20, 4, 0, 0, 2}, 26.0f, 36},
      {"six factors", {"a 1.0", "b 0.5", "c 0.25", "d 2", "e 2", "f 2"}, {10, 20, 4, 1, 1, 1}, 27.0f, 37},
      {"no breakdown table", {}, {10, 20, 4, 0, 0, 0}, 34.0f, 34},
      {"two lines only", {"小学生 1.0", "教職員 0.5"}, {10, 20}, 20.0f, 30},
      {"each product and sum in double", {"a 0.65", "b 0.65"}, {1, 29, 0, 0, 0, 0}, 19.5f, 30},
      {"single precision", {"a 0.65"}, {180, 0, 0, 0, 0, 0}, static_cast<float>(180 * static_cast<double>(0.65f)), 180},
  };
  // Categories without a factor count as 1: 10 * 1.0 + 20 * 0.5 + 4 + 2 = 26 weighted servings,
  // while the plain count is 36. With six factors it is 10 + 10 + 1 + 2 + 2 + 2 = 27 for 37
  // people.
  for (const auto& c : cases) {
    // The table left by the case before has to go, or the case without a table would still find
    // one.
    std::filesystem::remove(pc::host_path("data\\内訳.dat"));
    std::filesystem::remove(pc::host_path("data\\0.CHU"));
    if (!c.uchiwake.empty()) put("内訳.dat", crlf(c.uchiwake));
    first_shops({{5, 1}});
    plan("H1940601", {{5, 50}}, c.counts);
    marked({"H1940601"});
    TestHost host;
    EXPECT_TRUE(chumonsho_out()) << c.name;
    EXPECT_EQ(get("0.CHU"), bytes_of({{'H', 601, 5, c.ninz, static_cast<int16_t>(c.oninz), 50.0f}})) << c.name;
  }
  // Guards the last case: 0.65 in single precision lies slightly below 0.65, so the product stays
  // under 117. A factor kept in double would give 117, and only this difference lets the case tell
  // the two apart.
  EXPECT_LT(static_cast<float>(180 * static_cast<double>(0.65f)), 117.0f);
}

TEST_F(OrderSheets, APlanWithoutItsNinFileOrdersForNoServings) {
  first_shops({{5, 1}});
  plan("A1940601", {{5, 50}});
  std::filesystem::remove(pc::host_path("data\\KONDATE\\A1940601.NIN"));
  marked({"A1940601"});
  TestHost host;
  // A missing .NIN is no failure: the line is still written with its grams, but with zero
  // servings.
  EXPECT_TRUE(chumonsho_out());
  EXPECT_EQ(get("0.CHU"), bytes_of({{'A', 601, 5, 0.0f, 0, 50.0f}}));
}

TEST_F(OrderSheets, MarkedPlansFollowTheListAndTheirRows) {
  first_shops({{5, 1}, {6, 2}, {7, 1}});
  plan("A1940601", {{5, 10}, {6, 20}, {7, 30}});
  plan("H1940601", {{7, 40}});
  plan("B1940601", {{6, 50}, {5, 60}});
  list({"A1940601", "H1940601", "B1940601"});
  mark[0] = 1;
  mark[2] = 1;
  // Only three plans are listed, so this mark has no name behind it. The run must skip it and
  // leave it set, while the marks of the plans it handled are cleared.
  mark[5] = 1;  // a cell without a plan
  TestHost host;
  EXPECT_TRUE(chumonsho_out());
  // Lines follow the order of the list and, within a plan, the order of the rows, not the food
  // numbers: plan B has food 6 before food 5, but they go to different shops.
  EXPECT_EQ(get("0.CHU"), bytes_of({{'A', 601, 5, 20, 30, 10}, {'A', 601, 7, 20, 30, 30}, {'B', 601, 5, 20, 30, 60}}));
  EXPECT_EQ(get("1.CHU"), bytes_of({{'A', 601, 6, 20, 30, 20}, {'B', 601, 6, 20, 30, 50}}));
  EXPECT_EQ(std::vector<int>(mark.begin(), mark.begin() + 6), (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

// A plan orders its own foods only: a missing or shorter .KDT leaves rows without food
// numbers, never the numbers of the plan before.
TEST_F(OrderSheets, RowsWithoutTheirFoodNumbersOrderNothing) {
  first_shops({{5, 1}, {6, 1}, {8, 1}});
  plan("A1940501", {{5, 40}, {6, 30}});
  plan("A1940502", {{5, 70}, {6, 70}});
  std::filesystem::remove(pc::host_path("data\\KONDATE\\A1940502.KDT"));
  plan("A1940503", {{8, 20}, {8, 90}});
  // One number for two .BAI rows: the row of 20 g is ordered for food 8, while the row of 90 g has
  // no number and must not be added.
  put("KONDATE\\A1940503.KDT", "0008\r\n");
  plan("A1940504", {{5, 10}});
  std::filesystem::remove(pc::host_path("data\\KONDATE\\A1940504.BAI"));
  marked({"A1940501", "A1940502", "A1940503", "A1940504"});
  TestHost host;
  EXPECT_TRUE(chumonsho_out());
  EXPECT_EQ(get("0.CHU"), bytes_of({{'A', 501, 5, 20, 30, 40}, {'A', 501, 6, 20, 30, 30}, {'A', 503, 8, 20, 30, 20}}));
  // Unlike a missing .KDT, a missing .BAI is reported. The run still succeeds and the plan's mark
  // is cleared like the others.
  EXPECT_TRUE(paused_on(host, u8"data\\KONDATE\\A1940504.BAIはありません."));
  EXPECT_EQ(std::vector<int>(mark.begin(), mark.begin() + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(OrderSheets, APlanOfMoreThanFourHundredRowsIsRefused) {
  first_shops({{5, 1}});
  std::vector<Row> rows(401, Row{5, 1});
  plan("A1940501", rows);
  // Exactly 400 rows are still accepted, and the refused plan before it does not stop the run: 400
  // rows of 1 g add up to one line of 400 g.
  plan("A1940502", std::vector<Row>(400, Row{5, 1}));
  marked({"A1940501", "A1940502"});
  TestHost host;
  EXPECT_TRUE(chumonsho_out());
  EXPECT_TRUE(paused_on(host, u8"data\\KONDATE\\A1940501.BAIは400行までです"));
  EXPECT_EQ(get("0.CHU"), bytes_of({{'A', 502, 5, 20, 30, 400}}));
}

// A run reads CHUMON.DAT once and each plan's files once, and opens each shop's file once,
// whatever the number of foods and plans.
TEST_F(OrderSheets, ARunReadsEachFileOnceAndOpensEachShopOnce) {
  first_shops({{5, 1}, {6, 2}, {7, 1}, {8, 3}, {9, 2}});
  plan("A1940601", {{0, 0}, {5, 10}, {6, 20}, {7, 30}, {8, 40}, {9, 50}});
  plan("H1940601", {{7, 40}, {5, 10}, {0, 0}, {9, 5}});
  plan("B1940601", {{6, 50}, {5, 60}, {8, 70}});
  marked({"A1940601", "H1940601", "B1940601"});
  TestHost host;
  // The counters start after the test files were written, so that only the run's own opens are
  // counted.
  OpenCounter data("data");
  OpenCounter kondate("data/KONDATE");
  EXPECT_TRUE(chumonsho_out());
  std::map<std::string, int> opens = data.take();
  EXPECT_EQ(opens["CHUMON.DAT"], 1);
  EXPECT_EQ(opens["0.CHU"], 1);
  EXPECT_EQ(opens["1.CHU"], 1);
  EXPECT_EQ(opens["2.CHU"], 1);
  EXPECT_LE(opens[""], 3) << "listings";
  // The empty name stands for the folder itself: the plan folder must not be listed at all, and
  // each plan file is opened once.
  for (const auto& [name, count] : kondate.take()) EXPECT_EQ(count, name.empty() ? 0 : 1) << name;
  EXPECT_EQ(get("0.CHU"), bytes_of({{'A', 601, 5, 20, 30, 10}, {'A', 601, 7, 20, 30, 30}, {'H', 601, 7, 20, 30, 40},
                                    {'H', 601, 5, 20, 30, 10}, {'B', 601, 5, 20, 30, 60}}));
}

// The plan whose lines cannot all be appended leaves every file as it was before it.
TEST_F(OrderSheets, AFailedAppendPutsBackThePlanAndSaysWhatIsLeft) {
  const struct {
    const char* name;
    bool disk_full;            // else 1.CHU is a folder and cannot be opened
    bool first_file_there;     // 0.CHU holds a line before the run
    std::u8string said;
  } cases[] = {
      {"cannot open, new file", false, false, u8"data\\1.CHUをopenできません"},
      {"cannot open, old file", false, true, u8"data\\1.CHUをopenできません"},
      {"disk full, new file", true, false, u8"data\\1.CHUに書き込めません"},
      {"disk full, old file", true, true, u8"data\\1.CHUに書き込めません"},
  };
  // Plan A1940502 is the one that fails: it needs 0.CHU, which can be written, and 1.CHU, which
  // cannot. The line for 0.CHU therefore has to be taken back.
  const std::string old_line = bytes_of({{'B', 101, 5, 1, 1, 1}});
  // One more line of 16 bytes would make 1008, over the limit of 1000, while the other shops'
  // short files stay far below it.
  const std::string full_file(992, 'x');  // 62 lines
  for (const auto& c : cases) {
    // remove_all is needed because 1.CHU may be a folder left by an earlier case.
    for (const std::string& name : chu_files()) std::filesystem::remove_all("data/" + name);
    if (c.first_file_there) put("0.CHU", old_line);
    if (c.disk_full) {
      put("1.CHU", full_file);
    } else {
      folder("1.CHU");
    }
    first_shops({{5, 1}, {6, 2}, {9, 5}});
    plan("A1940501", {{9, 10}});
    plan("A1940502", {{5, 20}, {6, 30}});
    plan("A1940503", {{9, 40}});
    marked({"A1940501", "A1940502", "A1940503"});
    TestHost host;
    bool done = true;
    {
      // The optional keeps the limit to the disk-full cases, and the block lifts it before the
      // files are compared.
      std::optional<DiskFull> full;
      if (c.disk_full) full.emplace(1000);
      done = chumonsho_out();
    }
    EXPECT_FALSE(done) << c.name;
    EXPECT_EQ(get("4.CHU"), bytes_of({{'A', 501, 9, 20, 30, 10}})) << c.name;
    // A file that the failed plan created has to disappear, not stay behind empty, since even an
    // empty file would mark its shop on the list.
    EXPECT_EQ(exists("0.CHU"), c.first_file_there) << c.name;
    if (c.first_file_there) {
      EXPECT_EQ(get("0.CHU"), old_line) << c.name;
    }
    if (c.disk_full) {
      EXPECT_EQ(get("1.CHU"), full_file) << c.name;
    }
    EXPECT_TRUE(paused_on(host, c.said)) << c.name;
    EXPECT_TRUE(paused_on(host, u8"A1940502以降は未作成です")) << c.name;
    // The finished plan is unmarked, but the failed one and the one after it, which was never
    // tried, stay marked for another run.
    EXPECT_EQ(std::vector<int>(mark.begin(), mark.begin() + 3), (std::vector<int>{0, 1, 1})) << c.name;
  }
}

// A run whose files cannot be synced at its end (1.CHU leads to a device that keeps
// nothing) is cut back whole, and its plans are marked again.
TEST_F(OrderSheets, ARunThatCannotBeMadeToStandIsCutBackWhole) {
  first_shops({{5, 1}, {6, 2}, {9, 5}});
  const std::string old_line = bytes_of({{'B', 101, 5, 1, 1, 1}});
  put("0.CHU", old_line);
  // Writing to this device succeeds, so every append seems to work and the failure only shows at
  // the sync.
  std::filesystem::create_symlink("/dev/null", "data/1.CHU");
  plan("A1940501", {{9, 10}});
  plan("A1940502", {{5, 20}, {6, 30}});
  marked({"A1940501", "A1940502"});
  TestHost host;
  EXPECT_FALSE(chumonsho_out());
  EXPECT_EQ(get("0.CHU"), old_line);
  // Plan A1940501 had gone through completely, yet its new file is removed too: at this stage the
  // whole run is undone, not just one plan.
  EXPECT_FALSE(exists("4.CHU"));
  // With the files cut back, no journal may remain, or a later start would find one for a run that
  // is already undone.
  EXPECT_FALSE(std::filesystem::exists("data/.lock/JOURNAL.DAT"));
  EXPECT_TRUE(paused_on(host, u8"data\\1.CHUに書き込めません"));
  EXPECT_EQ(std::vector<int>(mark.begin(), mark.begin() + 2), (std::vector<int>{1, 1}));
}

// Killed at any step, a run leaves every order-line file as it stood before the run: no
// plan is ordered in part, and none of the run stands to be ordered twice.
TEST_F(OrderSheets, AKillAtAnyStepLeavesWholePlansOnly) {
  first_shops({{5, 1}, {6, 2}, {9, 5}});
  put("0.CHU", bytes_of({{'B', 101, 5, 1, 1, 1}}));
  plan("A1940501", {{9, 10}});
  plan("A1940502", {{5, 20}, {6, 30}});
  plan("A1940503", {{9, 40}, {5, 50}});
  const std::vector<std::string> plans = {"A1940501", "A1940502", "A1940503"};
  TestHost host;
  start(host);
  const auto before = data_files();
  std::vector<std::map<std::string, std::string>> after_plans;  // after the first j plans
  // The snapshot at j holds the files after the first j plans; j = 0 runs with no plan marked and
  // gives the state every killed run must return to.
  for (size_t j = 0; j <= plans.size(); ++j) {
    restore_data_files(before);
    marked({plans.begin(), plans.begin() + static_cast<long>(j)});
    chumonsho_out();
    after_plans.push_back(data_files());
  }
  const auto run_all = [&] {
    marked(plans);
    chumonsho_out();
  };
  restore_data_files(before);
  const int steps = kill_test::steps_of(run_all);
  // By plan, the appends are one for shop 5, two for shops 1 and 2, and two for shops 5 and 1.
  // With the journal and the sync that makes 7 steps.
  ASSERT_EQ(steps, 1 + 1 + 2 + 2 + 1);  // one journal, an append a shop and plan, the sync
  for (int k = 1; k <= steps; ++k) {
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, run_all), kill_test::kKilled) << k;
    // The killed run may leave partial lines behind; the next start undoes them, so it has to come
    // before the files are compared.
    kill_test::next_start("data\\");
    const auto now = data_files();
    // This holds even for a kill at the last step, where all lines are written but not yet synced.
    EXPECT_EQ(now, after_plans.front()) << "killed at step " << k;
  }
  // An uninterrupted run closes the test, showing that the same steps do produce all three plans
  // when nothing stops them.
  restore_data_files(before);
  run_all();
  EXPECT_EQ(data_files(), after_plans.back());
}

// A file cut inside a line by outside damage: the tail is never read as part of a line,
// and the next lines stand where the whole lines end.
TEST_F(OrderSheets, AFileThatEndsInsideALineGetsItsNextLinesAfterItsWholeOnes) {
  first_shops({{5, 1}});
  const std::string whole = bytes_of({{'B', 101, 5, 1, 1, 1}, {'B', 102, 5, 1, 1, 1}});
  // The third line has 15 of its 16 bytes, so the new line must start at offset 32 and replace the
  // tail.
  put("0.CHU", whole + bytes_of({{'B', 103, 5, 1, 1, 1}}).substr(0, 15));
  plan("A1940512", {{5, 40}});
  marked({"A1940512"});
  TestHost host;
  EXPECT_TRUE(run(host, [] { chumonsho_out(); }));
  EXPECT_EQ(get("0.CHU"), whole + bytes_of({{'A', 512, 5, 20, 30, 40}}));
}

// ---------------------------------------------------------------- the whole list

TEST_F(OrderSheets, NoTwiceOverTheSamePlansListsTheirLinesTwice) {
  first_shops({{5, 1}});
  plan("A1940512", {{5, 40}});
  plan("A1940601", {{5, 50}});
  const std::string line = bytes_of({{'A', 512, 5, 20, 30, 40}});
  // The answer 2 keeps the files, so the second pass appends the same line again. Only 9405 is
  // asked for, which leaves out the plan of June. The first Esc closes the date question and the
  // second leaves the list.
  for (const std::string& expected : {line, line + line}) {
    TestHost host(Keys().text("2").key(Key::F1).text("9405\r \r\033\033"));
    EXPECT_TRUE(run_list(host));
    EXPECT_EQ(get("0.CHU"), expected);
  }
  // The answer 1 removes both lines before the plan is ordered again, so one remains. With a
  // single Esc the run ends at the list, whose marks can then be checked.
  TestHost fresh(Keys().text("1").key(Key::F1).text("9405\r \r\033"));
  EXPECT_FALSE(run_list(fresh));
  EXPECT_EQ(get("0.CHU"), line);
  EXPECT_EQ(screen_cells(1, 1, 4), u8(u8" 1有"));  // the marks after the choice
}

TEST_F(OrderSheets, PlansOfOneMealAndDateEndTheChoiceAfterTheirLines) {
  first_shops({{5, 1}});
  const struct {
    std::vector<std::string> names;
    bool asked_again;
  } cases[] = {{{"A1940512", "H1940512"}, true}, {{"A1940512", "A2940512"}, false}};
  for (const auto& c : cases) {
    for (const std::string& name : chu_files()) std::filesystem::remove("data/" + name);
    // The plan folder is emptied for each case, or the plans of the case before would match the
    // date as well.
    std::filesystem::remove_all(pc::host_path("data\\KONDATE"));
    folder("KONDATE");
    for (const std::string& name : c.names) plan(name, {{5, 40}});
    TestHost host(Keys().text("9405\r \r"));
    // Two plans with the same first letter and date, such as A1940512 and A2940512, end the
    // choice; with different letters the date is asked again and the keys run out.
    EXPECT_EQ(run(host, kdtload), !c.asked_again) << c.names[1];
    // Space marked only the first plan, so exactly one line is expected in either case.
    EXPECT_EQ(get("0.CHU").size(), kChumonSize) << c.names[1];
  }
}

TEST_F(OrderSheets, EscAtTheMarksMakesNoLinesAndAsksAgain) {
  first_shops({{5, 1}});
  plan("A1940512", {{5, 40}});
  TestHost host(Keys().text("9405\r \033"));
  EXPECT_FALSE(run(host, kdtload));
  EXPECT_TRUE(chu_files().empty());
  EXPECT_NE(screen_line(1).find(u8(u8"YYMM(DD)[ESC:終了]")), std::string::npos);
  // Space had set this mark; Esc must drop it, or a later Return would order a plan that was
  // cancelled.
  EXPECT_EQ(mark[0], 0);
}

}  // namespace
