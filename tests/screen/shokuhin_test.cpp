/*
 * Runs the commands that register, correct and classify foods against real data files, feeding
 * them keys and then comparing file bytes, screen text and pauses. Food n is line n of
 * FNAME40.DAT, 42 bytes with its line end, and record n of FTABLE25.DAT, 106 bytes; much of the
 * checking is that these two stay in step, also when a write fails. Registering writes the record
 * before the name, so a failed name has to take the record back. Tests that look at the screen let
 * the keys run out while the command is still waiting.
 */
#include "zorv/shokuhin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <ostream>

#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kitchen.h"
#include "zorv/datax.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_line;
using pc::test::TestHost;
using pc::test::u8;

class FoodCommands : public Kitchen {
 protected:
  // The base fixture is set up first, then the nutrient and classification names, then two foods.
  // A newly registered food therefore gets number 3 unless a test replaces the files.
  void SetUp() override {
    Kitchen::SetUp();
    mname();
    BUNRNAME();
    Element rice;
    rice.element[0] = 342;
    rice.element[3] = 12.7f;
    rice.haiki = 0;
    rice.gun = 1;
    Element milk;
    milk.element[0] = 61;
    milk.gun = 13;
    foods({{"精白米", rice}, {"牛乳 普通", milk}});
  }
  static void BUNRNAME() { put("BUNRNAME.DAT", "1群 5.1 01\r\n2群 5.1 02\r\n3群 5.1 03\r\n"); }
  // True when the command returned by itself, false when it was still waiting after the last key.
  // It does not tell a return from the end of the program, which needs the ended flag of the full
  // result.
  static bool run(void (*command)()) { return !pc::test::run(command).dry; }
};

// The keys typed into the table of a new food, and the record that is saved.
struct EntryCase {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores and must be unique.
  const char* name;
  // Typed after the name has been confirmed and before the Return that saves.
  Keys keys;
  int row;  // 0-24 a nutrient, 25 the waste rate, 26 the group
  float value;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; otherwise it would
// dump the bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Each case gets a fresh fixture with two foods, so the saved record is number 3 every time.
class EntryRules : public FoodCommands, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryRules, StoreWhatTheKeysMean) {
  const EntryCase& c = GetParam();
  TestHost host(Keys().text("新食品\r").events());
  host.feed(c.keys);
  host.feed(Keys().text("\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  EXPECT_EQ(lastshokuhinbango(), 3);
  const Element e = element_at(3);
  // The group is stored as an integer; converting it lets one float comparison serve all 27 rows.
  const float got = c.row < 25 ? e.element[c.row] : c.row == 25 ? e.haiki : static_cast<float>(e.gun);
  EXPECT_FLOAT_EQ(got, c.value);
}

Keys typed(const char* text) { return Keys().text(text); }

// The cursor starts on row 0, and Up from there wraps to the group at row 26, then to the waste
// rate at 25. Right adds 20 rows. Six nines are still accepted; the seventh passes the limit and
// starts again as 9. A minus clears the entry and is not a sign, so 123-5 gives 5.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryRules,
    testing::Values(
        EntryCase{"Digits", typed("123"), 0, 123},
        EntryCase{"MovingBackContinuesTheNumber", Keys().text("123").key(Key::Down).key(Key::Up).text("4"), 0, 1234},
        EntryCase{"MinusStartsAgain", typed("123-5"), 0, 5},
        EntryCase{"BeyondTheLimitRestartsWithTheLastDigit", typed("9999999"), 0, 9},
        EntryCase{"Decimals", typed("0.25"), 0, 0.25f},
        EntryCase{"GroupIsTruncated", Keys().key(Key::Up).text("3.9"), 26, 3},
        EntryCase{"WasteRateRow", Keys().key(Key::Up, 2).text("14"), 25, 14},
        EntryCase{"RightGoesToTheSecondBlock", Keys().key(Key::Right).text("5"), 20, 5},
        EntryCase{"LeftComesBack", Keys().key(Key::Right).key(Key::Left).text("6"), 0, 6},
        EntryCase{"DownFromTheLastRowWraps", Keys().key(Key::Up).key(Key::Down).text("7"), 0, 7}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(FoodCommands, AMovedValueContinuesFromItsWholeNumber) {
  // Three steps down reach element[3]; Up and Down then leave the row and enter it again before
  // the 3 is typed.
  TestHost host(Keys().text("1\r").key(Key::Down, 3).key(Key::Up).key(Key::Down).text("3\r"));
  EXPECT_TRUE(run(shokuhintese));
  EXPECT_FLOAT_EQ(element_at(1).element[3], 123);  // 12.7 became 12, then 123
}

TEST_F(FoodCommands, ARecordOfAnySizeIsEditedSafely) {
  Element odd;
  odd.element[0] = 1e30f;
  odd.element[1] = std::numeric_limits<float>::quiet_NaN();
  foods({{"壊れた食品", odd}});
  // Down and Up pass over the NaN in row 1 and return to the huge value in row 0, neither of which
  // is typed into. The second Up wraps to the group row, where 999999 is more than the record can
  // hold.
  TestHost host(Keys().text("1\r").key(Key::Down).key(Key::Up).key(Key::Up).text("999999\r"));
  EXPECT_TRUE(run(shokuhintese));
  const Element e = element_at(1);
  // A value the cursor only passes keeps its stored float and is not cut to what the entry could
  // take.
  EXPECT_EQ(e.element[0], 1e30f);
  EXPECT_EQ(e.gun, 32767);  // the largest group a record holds
}

TEST_F(FoodCommands, ANewFoodBecomesTheLastLineAndRecord) {
  const std::string names_before = get("FNAME40.DAT");
  const std::string table_before = get("FTABLE25.DAT");
  TestHost host(Keys().text("新食品\r123\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  const std::string names = get("FNAME40.DAT");
  // One name line is 40 bytes padded with spaces plus CR and LF. The three characters of 新食品 take
  // two bytes each, which leaves 34 spaces.
  ASSERT_EQ(names.size(), names_before.size() + 42);
  EXPECT_EQ(names.substr(0, names_before.size()), names_before);
  EXPECT_EQ(names.substr(names_before.size()), "新食品" + std::string(34, ' ') + "\r\n");
  const std::string table = get("FTABLE25.DAT");
  ASSERT_EQ(table.size(), table_before.size() + kElementSize);
  EXPECT_EQ(table.substr(0, table_before.size()), table_before);
  // Whatever was not typed must be stored as a default Element has it, so the whole record is
  // compared.
  Element expected;
  expected.element[0] = 123;
  EXPECT_EQ(table.substr(table_before.size()), record_bytes(expected));
}

TEST_F(FoodCommands, TheNamePromptShowsTheNextNumber) {
  TestHost host(Keys().text("x"));
  // The command is left waiting in the name prompt, which starts at column 40 of the top line.
  EXPECT_FALSE(run(shokuhinshinki));
  EXPECT_EQ(screen_line(0).substr(40), u8(u8"3番に登録する食品名入力>"));
}

TEST_F(FoodCommands, TabGivesTheNewFoodTheNameTypedInTheTable) {
  TestHost host(Keys().text("仮の名\r\t").utf8(u8"本当の名前\r").text("\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  const std::string names = get("FNAME40.DAT");
  // Offset 84 is just after the two existing lines of 42 bytes. Comparing up to the end of the
  // file also shows that the first name, 仮の名, left no line of its own.
  EXPECT_EQ(names.substr(84), "本当の名前" + std::string(30, ' ') + "\r\n");
}

TEST_F(FoodCommands, EscAnywhereChangesNothing) {
  const std::string names = get("FNAME40.DAT");
  const std::string table = get("FTABLE25.DAT");
  // The same keys suit both commands: the leading 1 is the name of the new food in one and the
  // number of the food to correct in the other.
  for (void (*command)() : {shokuhinshinki, shokuhintese}) {
    TestHost host(Keys().text("1\r\t").utf8(u8"別名\r").text("55").key(Key::Down).text("66\033"));
    EXPECT_TRUE(run(command));
    EXPECT_EQ(get("FNAME40.DAT"), names);
    EXPECT_EQ(get("FTABLE25.DAT"), table);
  }
}

TEST_F(FoodCommands, CorrectingAFoodFoundByNamePieceRewritesOnlyItsValueAndName) {
  const std::string table_before = get("FTABLE25.DAT");
  // Only 牛乳 普通 contains 乳, so the first Return searches and the second takes the match. The minus
  // clears the stored 61; without it the digits would continue that number.
  TestHost host(Keys().utf8(u8"乳\r\r").text("-70\t").utf8(u8"低脂肪牛乳\r").text("\r"));
  EXPECT_TRUE(run(shokuhintese));
  const std::string table = get("FTABLE25.DAT");
  ASSERT_EQ(table.size(), table_before.size());
  // Record 2 starts at byte 106 and its first nutrient is a four-byte float, so only bytes 106 to
  // 109 may differ.
  EXPECT_EQ(table.substr(0, 106), table_before.substr(0, 106));
  EXPECT_EQ(table.substr(106 + 4), table_before.substr(106 + 4));
  EXPECT_FLOAT_EQ(element_at(2).element[0], 70);
  EXPECT_EQ(get("FNAME40.DAT").substr(42), "低脂肪牛乳" + std::string(30, ' ') + "\r\n");
}

TEST_F(FoodCommands, TheTableShowsBothBlocksAndTheHelpLine) {
  TestHost host(Keys().text("1\r"));
  // The keys end inside the table, so the screen still shows it when the checks run.
  EXPECT_FALSE(run(shokuhintese));
  EXPECT_EQ(screen_line(0), u8(u8"   1 精白米"));
  // Names at columns 1 and 41, values at 21 and 61, with the name table's formats.
  EXPECT_EQ(screen_line(1), " N1                   342.0              N21                    0.0");
  // The second block continues 20 nutrients further on, so N24 stands beside N4. The stored 12.7
  // is shown with its decimal because the row has not been entered.
  EXPECT_EQ(screen_line(4), " N4                    12.7              N24                    0.0");
  EXPECT_EQ(screen_line(7), u8(u8" N7                     0.0              食品群                  1"));
  EXPECT_EQ(screen_line(24), u8(u8"[栄養素入力] -:訂正 ESC:保存せず ﾘﾀｰﾝ:保存して終了 TAB:食品名入力"));
  EXPECT_EQ(pc::attr::colour(pc::screen().at(0, 24).attr), 4);
  EXPECT_GE(pc::screen().plane_colour_at(21, 1), 0);  // the bar behind row 1's value
}

TEST_F(FoodCommands, ClassificationRatiosCreateTheirFileOnFirstUse) {
  EXPECT_FALSE(exists("BUNRUIHI.DAT"));
  TestHost host(Keys().text("2\r").key(Key::Down).text("50\r"));
  EXPECT_TRUE(run(shokuhinbunruihi));
  const std::string ratios = get("BUNRUIHI.DAT");
  // The file is created at full size. With food 2, ratio 2 at byte 104, one food takes 100 bytes,
  // which gives room for 2500 foods.
  ASSERT_EQ(ratios.size(), 250000u);
  // The explicit length is needed because the literal starts with zero bytes, which would
  // otherwise end the string at once.
  EXPECT_EQ(ratios.substr(104, 4), std::string("\x00\x00\x48\x42", 4));  // 50.0 in ratio 2 of food 2
  // The first two bytes of the stored 50.0 are zero, so the first other byte is at 106 and nothing
  // before it was touched.
  EXPECT_EQ(ratios.find_first_not_of('\0'), 106u);

}

TEST_F(FoodCommands, ANewFoodThatCannotBeWrittenIsNotRegistered) {
  std::filesystem::remove(pc::host_path("data\\FTABLE25.DAT"));
  // A directory under the file's name makes opening it for writing fail on the platform itself,
  // without a simulated error.
  std::filesystem::create_directory(pc::host_path("data\\FTABLE25.DAT"));
  const std::string names = get("FNAME40.DAT");
  TestHost host(Keys().text("新食品\r123\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  // The record is refused before the name is written, so the name list must not have grown.
  EXPECT_EQ(get("FNAME40.DAT"), names);
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\FTABLE25.DATに書き込めません")), std::string::npos);
}

// Name files that do not end on a whole line: the new food takes the number the
// count gives, and its record and name land on that number.
TEST_F(FoodCommands, ATornNameFileNeverShiftsNamesAgainstRecords) {
  const std::string two = get("FNAME40.DAT");
  const std::string table = get("FTABLE25.DAT");
  // The bare 40-byte name without CR and LF, from which the cases build their torn endings.
  const std::string third(name40("三").c_str());
  const struct {
    const char* name;
    std::string tail;
    int number;
  } cases[] = {
      {"a name without its line end", third, 4},
      {"a name with half its line end", third + "\r", 4},
      {"a fragment", third.substr(0, 24), 3},
  };
  // A full 40-byte name counts even without its line end, so 84 + 40 bytes are three names and the
  // new one is number 4. A 24-byte fragment does not count, and the new food takes number 3 in its
  // place.
  for (const auto& c : cases) {
    put("FNAME40.DAT", two + c.tail);
    put("FTABLE25.DAT", table);
    TestHost host(Keys().text("新食品\r123\r"));
    EXPECT_TRUE(run(shokuhinshinki)) << c.name;
    EXPECT_EQ(host.pauses, std::vector<int>{}) << c.name;
    const std::string names = get("FNAME40.DAT");
    // The size is an exact multiple of 42, so a missing line end has been completed or the
    // fragment overwritten.
    ASSERT_EQ(names.size(), 42u * c.number) << c.name;
    EXPECT_EQ(names.substr(42 * (c.number - 1)), "新食品" + std::string(34, ' ') + "\r\n") << c.name;
    EXPECT_EQ(names.substr(0, 84), two) << c.name;
    // In the cases with number 4 the table held only two records, so the new one must land at its
    // own position and not directly behind record 2.
    EXPECT_FLOAT_EQ(element_at(c.number).element[0], 123) << c.name;
    EXPECT_TRUE(get("FTABLE25.DAT").substr(0, table.size()) == table) << c.name;
  }
}

TEST_F(FoodCommands, ANameThatCannotBeWrittenTakesItsRecordBack) {
  // With no table beforehand, taking the record back has to leave no file at all, not an empty
  // one.
  std::filesystem::remove(pc::host_path("data\\FTABLE25.DAT"));
  std::filesystem::remove(pc::host_path("data\\FNAME40.DAT"));
  std::filesystem::create_directory(pc::host_path("data\\FNAME40.DAT"));
  TestHost host(Keys().text("新食品\r123\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  EXPECT_FALSE(exists("FTABLE25.DAT"));
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\FNAME40.DATに書き込めません")), std::string::npos);
}

TEST_F(FoodCommands, ARecordThatDoesNotFitTheDiskRegistersNothing) {
  const std::string names = get("FNAME40.DAT");
  const std::string table = get("FTABLE25.DAT");
  TestHost host(Keys().text("新食品\r123\r"));
  {
    // The limit leaves room for 24 of the record's 106 bytes, so a partly written record has to be
    // cut off again. The block ends the limit before the files are read back.
    DiskFull disk(static_cast<long>(table.size()) + 24);
    EXPECT_TRUE(run(shokuhinshinki));
  }
  // Comparing inside EXPECT_TRUE keeps the binary table out of the message when the check fails.
  EXPECT_TRUE(get("FTABLE25.DAT") == table);
  EXPECT_EQ(get("FNAME40.DAT"), names);
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(u8(u8"data\\FTABLE25.DATに書き込めません")), std::string::npos);
}

TEST_F(FoodCommands, NoFoodBeyondTheLastSixteenBitNumber) {
  // The count comes from the file's size, so a file of spaces as long as 32767 lines passes for a
  // full list.
  put("FNAME40.DAT", std::string(42L * kShokuhinMax, ' '));
  const std::string table = get("FTABLE25.DAT");
  TestHost host(Keys().text("x\r1\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  const std::string& shown = host.pause_screens[0];
  EXPECT_EQ(shown.substr(0, shown.find('\n')).substr(40), u8(u8"食品は32767件までです"));
  // All four keys are left, so the command stopped before it read any input.
  EXPECT_EQ(host.keys_left(), 4u);  // no name was asked for
  EXPECT_EQ(get("FNAME40.DAT").size(), 42u * kShokuhinMax);
  EXPECT_EQ(get("FTABLE25.DAT"), table);
}

TEST_F(FoodCommands, ANewFoodStartsFromZerosInRowsTheTableDoesNotShow) {
  mname(8);  // eight nutrients: nutrients 9-25 have no row
  Element full;
  for (float& v : full.element) v = 7;
  full.haiki = 5;
  full.gun = 3;
  foods({{"全部", full}});
  // Reading the full food first leaves sevens behind in memory if the command keeps its record.
  // The hidden nutrients 9 to 25 of the next new food would then be saved as 7, with no row to
  // show it.
  TestHost look(Keys().text("1\r\033"));
  EXPECT_TRUE(run(shokuhintese));  // the food is read and left
  TestHost host(Keys().text("新食品\r1\r"));
  EXPECT_TRUE(run(shokuhinshinki));
  EXPECT_EQ(get("FTABLE25.DAT").substr(106), record_bytes([] {
              Element e;
              e.element[0] = 1;
              return e;
            }()));
}

TEST_F(FoodCommands, TabShowsTheNameThatWillBeSaved) {
  TestHost host(Keys().text("2\r\tX"));
  EXPECT_FALSE(run(shokuhintese));
  EXPECT_EQ(screen_line(0), "   2 X");
  // The second TAB comes before anything is saved, so the file still holds 牛乳 普通 while the prompt
  // has to show X.
  TestHost again(Keys().text("2\r\tX\r\t"));
  EXPECT_FALSE(run(shokuhintese));
  EXPECT_EQ(screen_line(0), "   2 X");  // the second time, the name typed so far
}

TEST_F(FoodCommands, TheGroupRowShowsTheNumberItStores) {
  // The minus clears the stored group 1 first; the fraction typed after 3 is dropped on the screen
  // as well as in the record.
  TestHost host(Keys().text("1\r").key(Key::Up).text("-3.9"));
  EXPECT_FALSE(run(shokuhintese));
  EXPECT_EQ(screen_line(7).substr(41), u8(u8"食品群                  3"));
}

TEST_F(FoodCommands, ANameTableOfTwentyEightLinesEndsTheProgram) {
  // The 26 nutrients and the rows for waste rate and group make the 28 lines.
  mname(26);
  TestHost host(Keys().text("x\r"));
  // The full result is needed here: ended tells that the whole program stopped, which the
  // fixture's run would not show.
  const auto r = pc::test::run(shokuhinshinki);
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(pc::test::screen_has(u8"data\\MNAME.DATの栄養素数は25より少なくしてください"));
}

}  // namespace
