/*
 * Writes dish data files into the test data directory, has Ryo load, edit and save them, and
 * compares the globals, the screen and the files with what is expected. Data runs from the group
 * file through initgroup, and from a group's dish list through ryoriload, to initshokuhin or
 * add_ryori_rows, which fill the table hyo; ryori_shinki and ryorisave carry it back to disk. The
 * chosen group, the chosen dish, the list and hyo are globals, so a fresh Ryo sees what an earlier
 * one loaded. Groups and lists must therefore be loaded before a dish is read or saved.
 */
#include "zorv/ryori.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testhost.h"
#include "tests/support/kill.h"
#include "tests/support/kitchen.h"
#include "tests/support/snapshot.h"
#include "zorv/sonmo.h"

namespace {

using pc::test::screen_has;
using pc::test::TestHost;

class Dishes : public Kitchen {
 protected:
  // Foods are numbered from 1 in the order given, so 0001 is the rice with 200 in element 0. Only
  // 主食 gets a folder: tests of a missing directory rely on 主菜 having none.
  void SetUp() override {
    Kitchen::SetUp();
    mname(25, 50);  // every nutrient keeps half in a "*" dish
    Element rice;
    rice.element[0] = 200;
    rice.haiki = 10;
    rice.gun = 1;
    foods({{"精白米", rice}, {"牛乳", {}}, {"卵", {}}});
    put("環境設定.DAT", crlf({"2", "主食", "主菜"}));
    folder("主食");
  }
  // The two files are matched line by line: line k of .RYO is a food number and line k of .BAI its
  // quantity, where 1.0 becomes 100 in hyo.shokuhinbairitu.
  static void dish(int n, const std::vector<std::string>& numbers, const std::vector<std::string>& quantities) {
    put("主食\\" + std::to_string(n) + ".RYO", crlf(numbers));
    put("主食\\" + std::to_string(n) + ".BAI", crlf(quantities));
  }
  // Group 1, dish n, with the dish list given.
  static void choose(int n, const std::vector<std::string>& list) {
    // The list has to be on disk before ryoriload reads it. The group index counts from 0 but the
    // dish number from 1, so group 0 with n = 1 means 主食\1.RYO.
    put("主食\\料理一覧.DAT", crlf(list));
    Ryo r;
    ASSERT_EQ(r.initgroup(), Loaded::Ok);
    ryorigroupbango = 0;
    r.ryoriload();
    ryoribango = static_cast<int16_t>(n);
  }
};

TEST_F(Dishes, GroupsAreReadAndWrittenBack) {
  TestHost host;
  Ryo r;
  ASSERT_EQ(r.initgroup(), Loaded::Ok);
  EXPECT_EQ(groupmax, 2);
  EXPECT_STREQ(ryorigroupname[1].c_str(), "主菜");
  ASSERT_TRUE(r.savegroup());
  EXPECT_EQ(get("環境設定.DAT"), crlf({"2", "主食", "主菜"}));
}

TEST_F(Dishes, HostileGroupFiles) {
  // The count on the first line decides groupmax: 51 is refused though no names follow, and 3 with
  // a single name still gives three groups.
  const struct {
    const char* name;
    std::string file;  // empty: no file
    Loaded loaded;
    int groups;
    const char8_t* message;
  } cases[] = {
      {"missing", "", Loaded::Missing, 0, u8"data\\環境設定.DATがありません."},
      {"more than 50 groups", crlf({"51"}), Loaded::TooLong, 0, u8"data\\環境設定.DATは50行までです"},
      {"fewer lines than said", crlf({"3", "主食"}), Loaded::Ok, 3, u8""},
      {"a name that leaves the directory", crlf({"2", "..", "主菜"}), Loaded::Ok, 2, u8"..は名前に使えません"},
      {"a long name keeps 10 bytes", crlf({"1", "あいうえおかきくけこ"}), Loaded::Ok, 1, u8""},
  };
  for (const auto& c : cases) {
    TestHost host;
    if (c.file.empty()) {
      std::filesystem::remove(pc::host_path("data\\環境設定.DAT"));
    } else {
      put("環境設定.DAT", c.file);
    }
    Ryo r;
    EXPECT_EQ(r.initgroup(), c.loaded) << c.name;
    EXPECT_EQ(groupmax, c.groups) << c.name;
    EXPECT_TRUE(screen_has(c.message)) << c.name;
  }
  // Reads what the last case left in the globals, so that case must stay last. Ten characters of
  // two bytes each are cut to 10 bytes, which leaves five.
  EXPECT_STREQ(ryorigroupname[0].c_str(), "あいうえお");
}

TEST_F(Dishes, ANameThatCannotBeADirectoryStaysUnnamedAndIsWrittenBackAsItWas) {
  TestHost host;
  put("環境設定.DAT", crlf({"3", "..\\x", "", "汁物"}));
  Ryo r;
  ASSERT_EQ(r.initgroup(), Loaded::Ok);
  EXPECT_TRUE(ryorigroupname[0].empty());
  // Groups 1 and 2 have no usable name, so makedir passes over them and the first thing it reports
  // is group 3.
  r.makedir(1, 1);
  // Taken from data\, the name ..\x would end up here, beside the data directory.
  EXPECT_FALSE(std::filesystem::exists("x"));
  EXPECT_EQ(pc::test::screen_line(2), pc::test::u8(u8" 料理ｸﾞﾙｰﾌﾟ3 汁物新規作成"));  // the first report line
  EXPECT_TRUE(exists("汁物"));
  // The name in memory is empty, yet the file gets its old text back: saving must not wipe out a
  // name that loading turned down.
  ASSERT_TRUE(r.savegroup());
  EXPECT_EQ(get("環境設定.DAT"), crlf({"3", "..\\x", "", "汁物"}));
}

TEST_F(Dishes, DishListsKeepOneEntryALine) {
  TestHost host;
  // 62 bytes, of which the first 39 are kept; the entry after it must still start on its own line.
  const std::string long_entry = "2," + std::string(60, 'x');
  choose(1, {"1,ごはん", long_entry, "3,*炊き込みご飯"});
  EXPECT_EQ(ryoribangomax, 3);
  EXPECT_EQ(std::string(ryoriname[1].c_str()), long_entry.substr(0, 39));
  EXPECT_STREQ(ryoriname[2].c_str(), "3,*炊き込みご飯");
  Ryo r;
  // A new dish goes at the end, takes the next number and becomes the chosen one: three entries
  // give number 4.
  ASSERT_TRUE(r.ryori_shinki());
  EXPECT_EQ(ryoribango, 4);
  EXPECT_STREQ(ryoriname[3].c_str(), "4,料理名未登録");
}

TEST_F(Dishes, AMissingListLeavesTheGroupAsItWasAndFiftyDishesAreAll) {
  TestHost host;
  Ryo r;
  ASSERT_EQ(r.initgroup(), Loaded::Ok);
  ryorigroupbango = 1;  // 主菜 has no directory
  ryoribangomax = 0;
  r.ryoriload();
  EXPECT_EQ(ryoribangomax, 0);
  EXPECT_EQ(pc::test::screen_line(1).substr(40), pc::test::u8(u8"[主菜    ]には料理ﾃﾞｰﾀ未登録です"));
  std::vector<std::string> fifty;
  for (int k = 1; k <= 50; ++k) fifty.push_back(std::to_string(k) + ",料理");
  choose(50, fifty);
  EXPECT_EQ(ryoribangomax, 50);
  // Fifty entries fill the list, so a new dish is refused and the count does not move.
  EXPECT_FALSE(r.ryori_shinki());
  EXPECT_EQ(ryoribangomax, 50);
  fifty.push_back("51,料理");
  choose(1, fifty);
  EXPECT_EQ(ryoribangomax, 50);  // refused: the list stays
  EXPECT_TRUE(screen_has(u8"data\\主食\\料理一覧.DATは50行までです"));
}

TEST_F(Dishes, ADishFillsTheWorkingTable) {
  TestHost host;
  dish(1, {"0001", "01234", "0002"}, {"0.500000", "1.000000", "0.250000"});
  choose(1, {"1,ごはん"});
  Ryo r;
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  EXPECT_EQ(hyo.shokuhinbangomax, 3);
  EXPECT_EQ(hyo.shokuhinbango[1], 123);  // four characters count
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[0], 50.0f);
  // The row's quantity is 50, but the element stays at the food's full 200: quantities are kept
  // beside the figures, not multiplied into them.
  EXPECT_FLOAT_EQ(hyo.element[0][0], 200.0f);
  EXPECT_FLOAT_EQ(hyo.haiki[0], 10.0f);
  EXPECT_FLOAT_EQ(hyo.element[1][0], 0.0f);  // 123 is no food: zeros
}

TEST_F(Dishes, AStarredDishKeepsTheRetainedShare) {
  TestHost host;
  exsonmoload();
  dish(3, {"0001"}, {"1.000000"});
  choose(3, {"1,a", "2,b", "3,*炊き込みご飯"});
  Ryo r;
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  EXPECT_FLOAT_EQ(hyo.element[0][0], 100.0f);
  // The dish's own files are untouched; the star in the list entry alone decides the share. The
  // list must be loaded again before the change counts, and then 200 is back in place of 100.
  put("主食\\料理一覧.DAT", crlf({"1,a", "2,b", "3,炊き込みご飯"}));
  r.ryoriload();
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  EXPECT_FLOAT_EQ(hyo.element[0][0], 200.0f);
}

TEST_F(Dishes, RowsAreAppendedAndTheLimitIsFiftyNine) {
  TestHost host;
  std::vector<std::string> ten(10, "0001"), ten_q(10, "1.000000");
  dish(1, ten, ten_q);
  dish(2, {"0002", "0003", "0001"}, {"0.1", "0.2", "0.3"});
  choose(1, {"1,十品", "2,三品"});
  Ryo r;
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  ryoribango = 2;
  // With 1 the rows go after those already there: 10 + 3 = 13, and row 10 is the second dish's
  // first food. With 0, as below, the table is filled afresh, so 59 rows do not become 72.
  ASSERT_EQ(r.initshokuhin(1), kRyoriLoaded);
  EXPECT_EQ(hyo.shokuhinbangomax, 13);
  EXPECT_EQ(hyo.shokuhinbango[10], 2);
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[12], 30.0f);

  std::vector<std::string> numbers(59, "0001"), quantities(59, "1.0");
  dish(1, numbers, quantities);
  ryoribango = 1;
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  EXPECT_EQ(hyo.shokuhinbangomax, 59);
  numbers.push_back("0001");
  quantities.push_back("1.0");
  dish(1, numbers, quantities);
  // The sixtieth row is one too many, and the dish is refused as a whole, not cut to 59.
  EXPECT_EQ(r.initshokuhin(0), kRyoriRefused);
  EXPECT_EQ(hyo.shokuhinbangomax, 59);  // as it was
  EXPECT_TRUE(screen_has(u8"   60以内の食品数になるようにしてください"));
}

TEST_F(Dishes, APlanReadsDishesAsAHeaderAndTheirRows) {
  TestHost host;
  exsonmoload();
  dish(1, {"0001", "0002", "0003"}, {"1.0", "0.5", "0.25"});
  dish(2, {"0001", "0001", "0001", "0001"}, {"1.0", "1.0", "1.0", "1.0"});
  choose(1, {"1,ごはん", "2,煮物*"});
  // add_ryori_rows appends, so rows left by an earlier test would shift every index below.
  hyo = WorkTable{};
  Ryo r;
  ASSERT_EQ(r.add_ryori_rows(), kRyoriLoaded);
  ryoribango = 2;
  ASSERT_EQ(r.add_ryori_rows(), kRyoriLoaded);
  // Each dish takes one header row and its foods: 1 + 3 and 1 + 4 make 9. The headers are rows 0
  // and 4, and a header has food number 0.
  EXPECT_EQ(hyo.shokuhinbangomax, 9);
  EXPECT_EQ(hyo.shokuhinbango[0], 0);
  EXPECT_STREQ(hyo.shokuhinname[0].c_str(), "[主食]1,ごはん");
  EXPECT_EQ(hyo.shokuhinbango[3], 3);
  EXPECT_STREQ(hyo.shokuhinname[4].c_str(), "[主食]2,煮物*");
  EXPECT_FLOAT_EQ(hyo.element[1][0], 200.0f);
  EXPECT_FLOAT_EQ(hyo.element[5][0], 100.0f);  // the cooked dish keeps half
}

TEST_F(Dishes, MissingDishFilesAreSaid) {
  TestHost host;
  choose(1, {"1,ごはん"});
  Ryo r;
  // A missing .RYO has its own result; a .RYO without its .BAI is refused instead.
  EXPECT_EQ(r.initshokuhin(0), kRyoriNoFile);
  EXPECT_TRUE(screen_has(u8"data\\主食\\1.RYOはありません."));
  put("主食\\1.RYO", crlf({"0001"}));
  EXPECT_EQ(r.initshokuhin(0), kRyoriRefused);
  EXPECT_TRUE(screen_has(u8"data\\主食\\1.BAIはありません."));
}

TEST_F(Dishes, ADishIsSavedWholeAndReadsBackTheSame) {
  TestHost host;
  choose(1, {"1,ごはん"});
  Ryo r;
  ASSERT_TRUE(r.ryori_shinki());
  hyo.shokuhinbangomax = 2;
  hyo.shokuhinbango[0] = 1;
  hyo.shokuhinbairitu[0] = 50;
  hyo.shokuhinbango[1] = 12;
  hyo.shokuhinbairitu[1] = 80;
  ASSERT_TRUE(r.ryorisave(1));
  EXPECT_EQ(get("主食\\料理一覧.DAT"), crlf({"1,ごはん", "2,料理名未登録"}));
  EXPECT_EQ(get("主食\\2.RYO"), crlf({"0001", "0012"}));
  EXPECT_EQ(get("主食\\2.BAI"), crlf({"0.500000", "0.800000"}));
  // Emptied so that the 50 checked below can only come from the files. The dish read is number 2,
  // still chosen since ryori_shinki.
  hyo = WorkTable{};
  ASSERT_EQ(r.initshokuhin(0), kRyoriLoaded);
  EXPECT_FLOAT_EQ(hyo.shokuhinbairitu[0], 50.0f);
}

// Killed at any step of its save, a new dish is in the list with both its files, or
// nowhere, once the next program has started.
TEST_F(Dishes, AKilledSaveLeavesTheOldDishOrTheNew) {
  TestHost host;
  choose(1, {"1,ごはん"});
  dish(1, {"0001"}, {"1.000000"});
  const auto before = data_files();
  Ryo r;
  ASSERT_TRUE(r.ryori_shinki());
  hyo = WorkTable{};
  hyo.shokuhinbangomax = 2;
  hyo.shokuhinbango[0] = 1;
  hyo.shokuhinbairitu[0] = 50;
  hyo.shokuhinbango[1] = 2;
  hyo.shokuhinbairitu[1] = 80;
  // A new Ryo is enough, since the dish to save is in the globals.
  const auto save = [] { Ryo().ryorisave(1); };
  const int steps = kill_test::steps_of(save);
  // steps_of has run the save to its end, so this is the finished state: two files more, the new
  // .RYO and .BAI, while the list was there before.
  const auto after = data_files();
  ASSERT_EQ(after.size(), before.size() + 2);
  ASSERT_EQ(steps, 3 + 1 + 3);
  for (int k = 1; k <= steps; ++k) {
    // Every kill starts from the same files, or a dish finished in one round would hide a failure
    // in the next.
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, save), kill_test::kKilled) << k;
    kill_test::next_start("data\\");
    // The change falls between steps 3 and 4: a kill at step 3 gives the old files, a kill at step
    // 4 already gives the new dish, after next_start has dealt with what was left.
    EXPECT_TRUE(data_files() == (k <= 3 ? before : after)) << "killed at step " << k;
  }
}

TEST_F(Dishes, ADishThatCannotBeWrittenLeavesItsFilesAsTheyWere) {
  TestHost host;
  choose(1, {"1,ごはん"});
  dish(1, {"0001"}, {"1.000000"});
  hyo.shokuhinbangomax = 1;
  hyo.shokuhinbango[0] = 2;
  // Switched after choose, so the save of dish 1 goes to a folder that does not exist.
  ryorigroupbango = 1;  // 主菜: no directory to write into
  Ryo r;
  EXPECT_FALSE(r.ryorisave(1));
  EXPECT_TRUE(screen_has(u8"data\\主菜\\料理一覧.DATに書き込めません"));  // the first file it could not write
  ryorigroupbango = 0;
  EXPECT_EQ(get("主食\\1.RYO"), crlf({"0001"}));
}

TEST(HeaderText, ACutHeaderKeepsItsStar) {
  EXPECT_STREQ(header_text("主菜", "12,ハンバーグ\r\n").c_str(), "[主菜]12,ハンバーグ");
  // The limit is 39 bytes. The group and "12," take 9, fourteen two-byte characters 28 and the
  // star 1, which makes 38; a fifteenth character would not fit. The star must survive because it
  // marks a dish that keeps only the retained share.
  const std::string cut(header_text("主菜", "12,とても長い名前の料理でございます*"));
  EXPECT_EQ(cut, "[主菜]12,とても長い名前の料理でござい*");  // the star put back as the last character
  const std::string early(header_text("主菜", "12,*とても長い名前の料理でございます"));
  EXPECT_EQ(early, "[主菜]12,*とても長い名前の料理でござい");  // the star is in what stays
  EXPECT_EQ(header_text("汁物", "3," + std::string(40, 'y')).size(), 39u);
}

}  // namespace
