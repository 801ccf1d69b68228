// ﾃﾞｰﾀ変換: the older release's food table, names and order files become the current
// files, never over newer ones, and nothing is lost when a file cannot be written.
#include "zorv/henkan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/chumon.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/hyoji.h"
#include "tests/support/kitchen.h"
#include "tests/support/pausehost.h"
#include "tests/support/kill.h"
#include "tests/support/snapshot.h"

namespace {

using pc::test::TestHost;
using pc::test::u8;

// Holds what the conversion tests share: they put old files into the directory data, run henkan
// and read the results back from disk.
class Conversion : public Kitchen {
 protected:
  // The target is the relative directory data, so this depends on the current directory. A failed
  // ASSERT_EQ leaves only this helper; the calling test goes on.
  static void old_set() {
    const std::string command = std::string(VAXEL_MKDEMO) + " --old " + VAXEL_SOURCE_DIR + "/demo/old data";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // FTABLE.DAT of n old records, record k holding k as its first nutrient.
  static void old_table(int n, const std::string& tail = "") {
    std::string bytes;
    for (int k = 1; k <= n; ++k) {
      uint8_t b[kElementOrgSize] = {};
      const float v = static_cast<float>(k);
      std::memcpy(b, &v, 4);
      bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    put("FTABLE.DAT", bytes + tail);
  }
  // Tests of refused and failed conversions use this too, so it holds the rule that henkan comes
  // back by itself and never ends the program.
  static void run_henkan(TestHost& host) {
    const pc::test::RunResult r = pc::test::run(henkan);
    EXPECT_FALSE(r.dry);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(shown(host, 1, u8"ZORV ver1.16のﾃﾞｰﾀを新形式に変換"));
  }
  static Chu chu_at(int n) {
    const std::string bytes = get("CHUMON.DAT");
    EXPECT_GE(bytes.size(), static_cast<size_t>(n) * kChuSize);
    return unpack_chu(reinterpret_cast<const uint8_t*>(bytes.data()) + chu_offset(n));
  }
  // Expected texts are compared in Shift-JIS, where a full-width character takes two bytes. Name
  // lengths such as 40 count these bytes, not characters.
  static std::string sjis(std::u8string_view text) { return pc::utf8_to_sjis(u8(text)); }
};

TEST_F(Conversion, TheOldDataSetBecomesTheCurrentFiles) {
  TestHost host;
  old_set();
  // Both files are read before the run because henkan renames them; the .OLD files must hold
  // exactly these bytes.
  const std::string table = get("FTABLE.DAT");
  const std::string names = get("FOODNAME.DAT");
  ASSERT_EQ(table.size(), 12 * kElementOrgSize);
  run_henkan(host);

  EXPECT_FALSE(exists("FTABLE.DAT"));
  EXPECT_FALSE(exists("FOODNAME.DAT"));
  EXPECT_EQ(get("FTABLE.OLD"), table);
  EXPECT_EQ(get("FOODNAME.OLD"), names);
  // Each record grows by five nutrients of 4 bytes, from 86 to 106 bytes, so 12 foods take 1272
  // bytes instead of 1032. The loop below expects the added five to be 0.
  ASSERT_EQ(get("FTABLE25.DAT").size(), 12 * kElementSize);
  pc::File old;
  ASSERT_TRUE(old.open("data\\FTABLE.OLD", "rb"));
  for (int n = 1; n <= 12; ++n) {
    Element_org o;
    ASSERT_TRUE(read_element_org(old, o));
    const Element e = element_at(n);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e.element[i], o.element[i]) << n << " " << i;
    for (int i = 20; i < 25; ++i) EXPECT_EQ(e.element[i], 0.0f) << n << " " << i;
    EXPECT_EQ(e.haiki, o.haiki);
    EXPECT_EQ(e.gun, o.gun);
  }
  // Fixed values of the demo set: the loop above compares two files read by the program's own code
  // and would not notice a mistake common to both.
  EXPECT_EQ(element_at(1).element[0], 342.0f);
  EXPECT_EQ(element_at(9).haiki, 40.0f);
  EXPECT_EQ(element_at(12).gun, 17);

  // A line is 42 bytes, 40 for the name and 2 for the line end, so food n begins at (n - 1) * 42.
  // The first name has 7 full-width characters and 2 parentheses, 16 bytes, and 24 blanks fill it
  // up.
  const std::string fname40 = get("FNAME40.DAT");
  ASSERT_EQ(fname40.size(), 12 * 42u);
  EXPECT_EQ(fname40.substr(0, 42), sjis(u8"精白米(うるち米)") + std::string(24, ' ') + "\r\n");
  const std::string cabbage = sjis(u8"キャベツ　結球葉　生（冬どりの寒玉キャベ");  // 40 of its 88 bytes
  EXPECT_EQ(fname40.substr(5 * 42, 42), cabbage + "\r\n");
  const std::string pork = sjis(u8"豚もも　脂身つき　生（国産、2kgブロック");  // 39 bytes: 冷 would cross byte 40
  EXPECT_EQ(fname40.substr(9 * 42, 42), pork + " \r\n");
  EXPECT_EQ(lastshokuhinbango(), 12);

  EXPECT_TRUE(shown(host, 2, u8"FTABLE.DATをFTABLE.OLDにRENAME"));
  EXPECT_TRUE(shown(host, 2, u8"変換しました"));
  EXPECT_EQ(line_of(pc::test::screen_text(), 4), std::string(40, ' ') + u8(u8"変換終了しました"));
}

// The order records of the old data set: TANI.DAT pictures become format and unit.
struct OrderCase {
  int food;
  int shop;
  int price;
  const char8_t* keta;
  const char8_t* tani;
  float per_kg;
};

// GoogleTest finds this by the argument's type and prints the food number for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << "food " << c.food; }

class OldOrders : public Conversion, public testing::WithParamInterface<OrderCase> {};

TEST_P(OldOrders, BecomeTheOrderMasterRecord) {
  const OrderCase& c = GetParam();
  TestHost host;
  old_set();
  run_henkan(host);
  ASSERT_EQ(get("CHUMON.DAT").size(), 100040u);
  const Chu r = chu_at(c.food);
  EXPECT_EQ(r.misebango[0], c.shop);
  EXPECT_EQ(r.tanka, c.price);
  EXPECT_EQ(std::string(chu_text(r.keta)), sjis(c.keta));
  EXPECT_EQ(std::string(chu_text(r.tani)), sjis(c.tani));
  EXPECT_FLOAT_EQ(r.tanikansan, c.per_kg);
}

INSTANTIATE_TEST_SUITE_P(Table, OldOrders,
                         testing::Values(OrderCase{1, 1, 480, u8"5.1", u8"kg", 1.0f},
                                         OrderCase{2, 2, 25, u8"2.0", u8"枚", 16.6667f},
                                         OrderCase{4, 10, 260, u8"4.2", u8"kg", 1.0f},
                                         OrderCase{6, 4, 198, u8"2.0", u8"個", 0.8333f},
                                         OrderCase{10, 5, 1800, u8"", u8"", 1.0f},
                                         OrderCase{12, 10, 680, u8"4.1", u8"Lび", 0.5556f}));

TEST_F(Conversion, RecordsBehindTheOldFilesAreEmpty) {
  TestHost host;
  old_set();
  run_henkan(host);
  const std::string bytes = get("CHUMON.DAT");
  // The size is fixed at 2501 records of 40 bytes, however few foods there are; here 12 are filled
  // and the other 2489 are zero.
  ASSERT_EQ(bytes.size(), 100040u);
  EXPECT_EQ(bytes.substr(12 * kChuSize), std::string(100040 - 12 * kChuSize, '\0'));
  for (int n = 1; n <= 12; ++n) {
    const std::string record = bytes.substr(chu_offset(n), kChuSize);
    EXPECT_EQ(record.substr(2, 8), std::string(8, '\0')) << n;     // further shops
    EXPECT_EQ(record.substr(26, 14), std::string(14, '\0')) << n;  // flags and reserved words
  }
}

// Missing old files are reported but are no failure: the order file is still written, all zero,
// and the closing message still appears. CHUMON.DAT is then the only file, so no empty food table
// is left behind.
TEST_F(Conversion, WithoutOldFilesTheOrderRecordsAreEmpty) {
  TestHost host;
  run_henkan(host);
  EXPECT_EQ(get("CHUMON.DAT"), std::string(100040, '\0'));
  EXPECT_EQ(data_files().size(), 1u);
  EXPECT_TRUE(shown(host, 3, u8"ftable.datがありません"));
  EXPECT_TRUE(shown(host, 3, u8"foodname.datがありません"));
  EXPECT_TRUE(shown(host, 4, u8"変換終了しました"));
}

TEST_F(Conversion, ASecondRunChangesNothingAndSaysSo) {
  TestHost host;
  old_set();
  run_henkan(host);
  const auto before = data_files();
  // The second run gets a host of its own, so that the checks on again are about its messages and
  // not those of the first run.
  TestHost again;
  run_henkan(again);
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(again, 2, u8"CHUMON.DATがすでにあります"));
  EXPECT_TRUE(shown(again, 3, u8"ftable.datがありません"));
  EXPECT_EQ(line_of(pc::test::screen_text(), 4), "");
}

TEST_F(Conversion, AnOldTablePutBackBesideTheNewOneIsNotConverted) {
  TestHost host;
  old_set();
  run_henkan(host);
  put("FTABLE.DAT", get("FTABLE.OLD"));
  const auto before = data_files();
  TestHost again;
  run_henkan(again);
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(again, 3, u8"data\\FTABLE25.DATがすでにあります"));
  EXPECT_FALSE(shown(again, 4, u8"変換終了しました"));
}

// A newer file or a backup beside the old files: neither food file is converted.
struct NewerCase {
  const char* name;
  std::vector<std::string> old_files;
  const char* newer;
};

void PrintTo(const NewerCase& c, std::ostream* os) { *os << c.name; }

class NewerFiles : public Conversion, public testing::WithParamInterface<NewerCase> {};

TEST_P(NewerFiles, KeepEveryFileAsItWas) {
  const NewerCase& c = GetParam();
  TestHost host;
  // The table gets 2 records to match the two names A and B below. With unequal counts the
  // conversion would be refused for that reason, and the newer file would not be what is tested.
  if (std::find(c.old_files.begin(), c.old_files.end(), "FTABLE.DAT") != c.old_files.end()) old_table(2);
  for (const std::string& name : c.old_files) {
    if (name != "FTABLE.DAT") put(name, "A\r\nB\r\n");
  }
  put(c.newer, "newer");
  // With an order file already there henkan writes none, so the whole directory can be compared
  // before and after.
  put("CHUMON.DAT", "orders");
  const auto before = data_files();
  run_henkan(host);
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown_text(host, 3, u8(u8"data\\") + c.newer + u8(u8"がすでにあります")));
  EXPECT_EQ(line_of(pc::test::screen_text(), 4), "");
}

// The last two cases have only one of the two old files, beside the new form of the other;
// converting it would pair names and records of different sets. The lambda's names become part of
// the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, NewerFiles,
    testing::Values(NewerCase{"NewTable", {"FTABLE.DAT", "FOODNAME.DAT"}, "FTABLE25.DAT"},
                    NewerCase{"NewNames", {"FTABLE.DAT", "FOODNAME.DAT"}, "FNAME40.DAT"},
                    NewerCase{"TableBackup", {"FTABLE.DAT", "FOODNAME.DAT"}, "FTABLE.OLD"},
                    NewerCase{"NamesBackup", {"FTABLE.DAT", "FOODNAME.DAT"}, "FOODNAME.OLD"},
                    NewerCase{"OldNamesBesideNewRecords", {"FOODNAME.DAT"}, "FTABLE25.DAT"},
                    NewerCase{"OldRecordsBesideNewNames", {"FTABLE.DAT"}, "FNAME40.DAT"}),
    [](const testing::TestParamInfo<NewerCase>& info) { return std::string(info.param.name); });

TEST_F(Conversion, NamesAndRecordsMustBeAsMany) {
  // Records and names belong together by position alone, so 2 records are refused with 3 names as
  // well as with 1, and both counts appear in the message.
  for (const auto& [names, lines] : {std::pair{"A\r\nB\r\nC\r\n", 3}, std::pair{"A\r\n", 1}}) {
    SCOPED_TRACE(lines);
    TestHost host;
    old_table(2);
    put("FOODNAME.DAT", names);
    put("CHUMON.DAT", "orders");
    const auto before = data_files();
    run_henkan(host);
    EXPECT_EQ(data_files(), before);
    const std::string message = u8(u8"data\\FTABLE.DATとdata\\FOODNAME.DATの件数が違います(2件と") +
                                std::to_string(lines) + u8(u8"件)");
    EXPECT_TRUE(shown_text(host, 3, message));
    EXPECT_EQ(line_of(pc::test::screen_text(), 4), "");
  }
}

TEST_F(Conversion, ALongNameStaysOneFood) {
  TestHost host;
  old_table(4, "broken");  // a last record that is not whole is no food
  // The 100 bytes must be read as one line and cut to 40. If the rest counted as a further line,
  // there would be more names than the 4 records, and each later food would get a wrong name.
  std::string names = std::string(100, 'a') + "\r\n";
  names += sjis(u8"短い名前") + "\r\n";
  names += "x" + sjis(u8"ああああああああああああああああああああ") + "\r\n";  // 41 bytes, あ across byte 40
  names += std::string(40, 'b') + "\r\n";
  put("FOODNAME.DAT", names);
  run_henkan(host);
  std::string expected = std::string(40, 'a') + "\r\n";
  expected += sjis(u8"短い名前") + std::string(32, ' ') + "\r\n";
  expected += "x" + sjis(u8"あああああああああああああああああああ") + " \r\n";
  expected += std::string(40, 'b') + "\r\n";
  EXPECT_EQ(get("FNAME40.DAT"), expected);
  ASSERT_EQ(get("FTABLE25.DAT").size(), 4 * kElementSize);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(element_at(n).element[0], static_cast<float>(n));
}

TEST_F(Conversion, OrderRecordsThatCannotBeWrittenAreSaid) {
  for (const bool old_files : {false, true}) {
    SCOPED_TRACE(old_files);
    // Both passes share the fixture's directory, so the files of the first must go before the
    // second starts.
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    if (old_files) old_set();
    TestHost host;
    {
      DiskFull full(50000);  // the food files fit, the 100,040 bytes of orders do not
      run_henkan(host);
    }
    EXPECT_FALSE(exists("CHUMON.DAT"));
    EXPECT_EQ(exists("FTABLE25.DAT"), old_files);
    // The seven are the two new food files, their two .OLD files and the three old order files.
    // Neither a partial CHUMON.DAT nor a temporary file may remain, and the food files stay
    // converted although the orders failed.
    EXPECT_EQ(data_files().size(), old_files ? 7u : 0u);
    EXPECT_TRUE(shown(host, 2, u8"data\\CHUMON.DATに書き込めません"));
    EXPECT_FALSE(shown(host, 4, u8"変換終了しました"));
  }
}

// Killed at any step of its commit, the conversion leaves the old release's files as they
// were or the new files with the old ones as .OLD, once the next program has started.
TEST_F(Conversion, AKillAtAnyStepLeavesTheOldFilesOrTheNewOnes) {
  old_set();
  TestHost host;
  const auto before = data_files();
  const auto convert = [] { pc::test::run(henkan); };
  // Counting the steps takes one complete conversion, so the files read next are the finished
  // state that later runs are compared with.
  const int steps = kill_test::steps_of(convert);
  const auto after = data_files();
  ASSERT_EQ(after.at("FTABLE.OLD"), before.at("FTABLE.DAT"));
  ASSERT_EQ(steps, 2 + 1 + 4);  // two temporaries, the journal, two renames and two moves
  for (int k = 1; k <= steps; ++k) {
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, convert), kill_test::kKilled) << k;
    kill_test::next_start("data\\");
    auto now = data_files();
    // CHUMON.DAT is not among the seven steps of the food files' commit, so it is left out on both
    // sides.
    now.erase("CHUMON.DAT");
    // The journal, step 3, decides. Killed at step 1 or 2, the run has left only temporaries and
    // the old files stand; from step 3 on the next start completes the renames and moves.
    auto expected = k <= 2 ? before : after;
    expected.erase("CHUMON.DAT");
    EXPECT_TRUE(now == expected) << "killed at step " << k;
  }
}

TEST_F(Conversion, AFoodTableThatCannotBeWrittenLeavesTheOldFiles) {
  TestHost host;
  old_set();
  const auto before = data_files();
  {
    DiskFull full(1100);  // the old table of 1032 bytes fits, the new one of 1272 does not
    run_henkan(host);
  }
  // The names alone, 12 * 42 = 504 bytes, would have fitted, yet no FNAME40.DAT may appear: both
  // food files are replaced or neither is. The orders do not fit either, so no CHUMON.DAT is
  // added.
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(host, 3, u8"data\\FTABLE25.DATに書き込めません"));
  EXPECT_FALSE(shown(host, 4, u8"変換終了しました"));
}

// A TANI.DAT line: the picture's "#" and "." give the format, its other characters the
// unit, the text after the first comma the units per kilogram.
struct TaniCase {
  const char8_t* line;
  const char8_t* keta;
  const char8_t* tani;
  float per_kg;
};

void PrintTo(const TaniCase& c, std::ostream* os) { *os << u8(c.line); }

class TaniLines : public testing::TestWithParam<TaniCase> {};

// The width counts each "#" and ".", the decimals each "#" behind the first point: "###.#kg" has 5
// and 1 and gives 5.1 with the unit kg, "#.#.#" gives 5.2, and a picture without a point gives 0
// decimals.
TEST_P(TaniLines, GiveFormatUnitAndUnitsPerKilogram) {
  const TaniCase& c = GetParam();
  Chu r;
  tani_henkan(pc::utf8_to_sjis(u8(c.line)), r);
  EXPECT_EQ(std::string(chu_text(r.keta)), pc::utf8_to_sjis(u8(c.keta)));
  EXPECT_EQ(std::string(chu_text(r.tani)), pc::utf8_to_sjis(u8(c.tani)));
  // Both fields hold four bytes and a closing zero, which must be there even when a text such as
  // 14.1 fills all four.
  EXPECT_EQ(r.keta[4], '\0');
  EXPECT_EQ(r.tani[4], '\0');
  EXPECT_FLOAT_EQ(r.tanikansan, c.per_kg);
}

// Texts are cut to four bytes: 14 places with 10 decimals would be 14.10 and become 14.1, and k個
// takes 3 bytes, so 入 no longer fits. Without a comma format and unit stay empty and the number is
// read from the second character, so 11.5 gives 1.5. Exponents count, but inf and 0x10 give 0.
INSTANTIATE_TEST_SUITE_P(Table, TaniLines,
                         testing::Values(TaniCase{u8"###.#kg,1", u8"5.1", u8"kg", 1.0f},
                                         TaniCase{u8"##個,10", u8"2.0", u8"個", 10.0f},
                                         TaniCase{u8"#.##,2.5", u8"4.2", u8"", 2.5f},
                                         TaniCase{u8",2.5", u8"", u8"", 2.5f},
                                         TaniCase{u8"abc", u8"", u8"", 0.0f},
                                         TaniCase{u8"11.5", u8"", u8"", 1.5f},
                                         TaniCase{u8"#kg#.#,1", u8"4.1", u8"kg", 1.0f},
                                         TaniCase{u8"#.#.#,1", u8"5.2", u8"", 1.0f},
                                         TaniCase{u8"kg,1", u8"0.0", u8"kg", 1.0f},
                                         TaniCase{u8"##k個入,1", u8"2.0", u8"k個", 1.0f},
                                         TaniCase{u8"###.##########,1", u8"14.1", u8"", 1.0f},
                                         TaniCase{u8"##, 2.5e1", u8"2.0", u8"", 25.0f},
                                         TaniCase{u8"##,inf", u8"2.0", u8"", 0.0f},
                                         TaniCase{u8"##,0x10", u8"2.0", u8"", 0.0f},
                                         TaniCase{u8"##,.", u8"2.0", u8"", 0.0f}));

TEST_F(Conversion, OrderFilesOfAnyLengthGive2501Records) {
  TestHost host;
  std::string shops;
  // There are more lines than the 2501 records, and those behind the last record are dropped. The
  // numbers run through 1 to 50, so neighbours differ and a shift by one line would show in the
  // loop below.
  for (int k = 1; k <= 3000; ++k) shops += std::to_string(k % 50 + 1) + "\r\n";
  put("MISE.DAT", shops);
  put("TANKA.DAT", "120\r\n95\r\n");
  put("TANI.DAT", std::string(200, '#') + ",3\r\n#.#,2\r\n");  // the comma lies behind the 79 bytes read
  const pc::test::RunResult r = pc::test::run(chumonhenkan);
  EXPECT_FALSE(r.dry || r.ended);
  const std::string bytes = get("CHUMON.DAT");
  ASSERT_EQ(bytes.size(), 100040u);
  auto record = [&](int n) { return unpack_chu(reinterpret_cast<const uint8_t*>(bytes.data()) + chu_offset(n)); };
  for (int n = 1; n <= kChumonRecords; ++n) ASSERT_EQ(record(n).misebango[0], n % 50 + 1) << n;
  EXPECT_EQ(record(1).tanka, 120);
  EXPECT_EQ(record(2).tanka, 95);
  EXPECT_EQ(record(3).tanka, 0);
  EXPECT_EQ(std::string(chu_text(record(1).keta)), "");
  EXPECT_EQ(record(1).tanikansan, 0.0f);
  EXPECT_EQ(std::string(chu_text(record(2).keta)), "3.1");
  EXPECT_EQ(record(2).tanikansan, 2.0f);
  EXPECT_EQ(std::string(chu_text(record(3).keta)), "");
  EXPECT_TRUE(shown(host, 2, u8"変換しました"));
}

}  // namespace
