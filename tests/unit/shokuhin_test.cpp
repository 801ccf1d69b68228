/*
 * Checks the food tables: the byte layout of nutrient records, the lines of the name file, and
 * lookups by food number. The tests lay down data files with put() or foods(), call the table
 * functions and compare what they return or what get() reads back. A name line is 40 bytes of
 * padded name plus CR LF, 42 in all, and food numbers start at 1, so counting, appending and
 * reading must agree on that layout. A TestHost gives access to the messages and pauses.
 */
#include "common/shokuhin.h"

#include <gtest/gtest.h>

#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kitchen.h"

namespace {

using FoodTable = Kitchen;

// Four bytes a nutrient put element[24] at 24 * 4 = 96, the waste rate at 100 and the two bytes of
// gun at 104. 0x0102 is stored as 02 01.
TEST_F(FoodTable, RecordsAreLittleEndianFieldByField) {
  Element e;
  e.element[0] = 1.0f;
  e.element[24] = -2.5f;
  e.haiki = 10.0f;
  e.gun = 0x0102;
  const std::string b = record_bytes(e);
  ASSERT_EQ(b.size(), kElementSize);
  // The length is passed because the bytes start with zeros, where a plain literal would end.
  EXPECT_EQ(b.substr(0, 4), std::string("\x00\x00\x80\x3F", 4));
  EXPECT_EQ(b.substr(96, 4), std::string("\x00\x00\x20\xC0", 4));
  EXPECT_EQ(b.substr(100, 4), std::string("\x00\x00\x20\x41", 4));
  EXPECT_EQ(b.substr(104, 2), std::string("\x02\x01", 2));
  uint8_t raw[kElementSize];
  b.copy(reinterpret_cast<char*>(raw), b.size());
  const Element back = unpack_element(raw);
  EXPECT_EQ(back.element[24], -2.5f);
  EXPECT_EQ(back.gun, 0x0102);
}

TEST_F(FoodTable, OlderRecordsHoldTwentyNutrients) {
  // With twenty nutrients the last one lies at 19 * 4 = 76, and the two fields after it move up to
  // 80 and 84.
  std::string b(kElementOrgSize, '\0');
  b.replace(76, 4, std::string("\x00\x00\x80\x3F", 4));  // nutrient 20 = 1.0
  b.replace(80, 4, std::string("\x00\x00\x20\x41", 4));  // waste rate 10.0
  b.replace(84, 2, std::string("\x07\x00", 2));
  put("FTABLE.DAT", b + b);
  pc::File f;
  ASSERT_TRUE(f.open("data\\FTABLE.DAT", "rb"));
  Element_org e;
  ASSERT_TRUE(read_element_org(f, e));
  EXPECT_EQ(e.element[19], 1.0f);
  EXPECT_EQ(e.haiki, 10.0f);
  EXPECT_EQ(e.gun, 7);
  ASSERT_TRUE(read_element_org(f, e));
  // The file holds two records, so the third read meets its end.
  EXPECT_FALSE(read_element_org(f, e));
}

// A last line counts once it holds its 40 name bytes, with or without its line end.
TEST_F(FoodTable, CountsTheLinesThatHoldAWholeName) {
  // The counts equal (size + 2) / 42 up to the limit: 39 bytes give 41 / 42 = 0, 40 give 1, and 3
  // * 42 + 24 = 150 give 3 because 24 bytes are no whole name. A size of -1 counts as no foods.
  const struct {
    long size;
    int foods;
  } cases[] = {{-1, 0}, {0, 0}, {39, 0}, {40, 1}, {41, 1}, {42, 1}, {42 * 3 + 24, 3},
               {42 * 3 + 40, 4}, {42 * 3 + 41, 4}, {42L * 40000, kShokuhinMax}};
  for (const auto& c : cases) EXPECT_EQ(shokuhin_count(c.size), c.foods) << c.size;
  pc::test::TestHost host;
  EXPECT_EQ(lastshokuhinbango(), 0);  // no name file
  put("FNAME40.DAT", std::string(42 * 3 + 40, ' '));
  EXPECT_EQ(lastshokuhinbango(), 4);
}

std::string name_line(const std::string& name) { return name40(name.c_str()).c_str() + std::string("\r\n"); }

// Whatever a failed write or an editor left at the end, the new name becomes the line
// whose number the food gets.
TEST_F(FoodTable, ANewNameLineLandsOnTheNextNumber) {
  const std::string two = name_line("一") + name_line("二");
  const std::string third = std::string(name40("三").c_str());
  // A tail of 40 bytes or more already counts as a food, so it is kept and its line end made good.
  // A shorter tail has no number and gives way to the new name. Either way the new line's position
  // matches the count plus one.
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"whole lines", two, two + name_line("新")},
      {"a name without its line end", two + third, two + name_line("三") + name_line("新")},
      {"a name with half its line end", two + third + "\r", two + name_line("三") + name_line("新")},
      {"a name with a stray byte after it", two + third + "x", two + name_line("三") + name_line("新")},
      {"a fragment of a failed write", two + third.substr(0, 24), two + name_line("新")},
      {"an empty file", "", name_line("新")},
  };
  pc::test::TestHost host;
  for (const auto& c : cases) {
    put("FNAME40.DAT", c.before);
    EXPECT_TRUE(append_name_line("新")) << c.name;
    EXPECT_EQ(get("FNAME40.DAT"), c.after) << c.name;
  }
  // Without a name file the append has to create one, and the name becomes food 1.
  std::filesystem::remove(pc::host_path("data\\FNAME40.DAT"));
  EXPECT_TRUE(append_name_line("新"));
  EXPECT_EQ(get("FNAME40.DAT"), name_line("新"));
}

TEST_F(FoodTable, ANameLineThatDoesNotFitTheDiskLeavesTheFileAsItWas) {
  pc::test::TestHost host;
  const std::string names(12264, ' ');  // 292 lines
  put("FNAME40.DAT", names);
  {
    // The limit lies 24 bytes past the present size, too little for a line of 42, so part of the
    // line could be written and must not remain.
    DiskFull disk(12264 + 24);
    EXPECT_FALSE(append_name_line("新"));
  }
  EXPECT_TRUE(get("FNAME40.DAT") == names);
}

TEST_F(FoodTable, NamesAreCutOnACharacterBoundaryAndPadded) {
  // A kanji takes two bytes in these literals: 米 and 38 blanks make 40. After 39 letters it would
  // need byte 41, so a blank fills the last place instead.
  struct Case {
    std::string name, line;
  } cases[] = {
      {"米", "米" + std::string(38, ' ')},
      {std::string(39, 'a') + "米", std::string(39, 'a') + " "},  // never half a character
      {std::string(45, 'b'), std::string(40, 'b')},
      {"", std::string(40, ' ')},
      {"牛乳\r\n", "牛乳" + std::string(36, ' ')},  // a name read back with its line end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(name40(c.name.c_str()).c_str()), c.line);
    EXPECT_EQ(name40(c.name.c_str()).size(), 40u);
  }
}

TEST_F(FoodTable, SnamekensakuReadsTheLineOrLeavesTheBuffer) {
  pc::test::TestHost host;
  foods({{"精白米", {}}, {"牛乳 普通", {}}});
  FixedStr<43> name("untouched");
  // With two foods in the table, 0, -1 and 3 all lie outside the valid numbers 1 and 2.
  for (int n : {0, -1, 3}) {
    snamekensaku(name, n);
    EXPECT_STREQ(name.c_str(), "untouched") << n;
  }
  snamekensaku(name, 2);
  // The name takes 9 bytes, so 31 blanks fill it to 40, and the line end is handed over with it.
  EXPECT_EQ(std::string(name.c_str()), "牛乳 普通" + std::string(31, ' ') + "\r\n");
}

TEST_F(FoodTable, ElementBeyondTheTableIsZeroNotThePreviousFood) {
  pc::test::TestHost host;
  Element rice;
  rice.element[0] = 342;
  rice.haiki = 0;
  rice.gun = 1;
  foods({{"精白米", rice}});
  float element[kEiyosoMax];
  float haiki;
  int gun;
  shokuhinelement(element, haiki, gun, 1);
  EXPECT_EQ(element[0], 342.0f);
  EXPECT_EQ(gun, 1);
  // The same variables are passed again, so 342 and 1 would still be there if the call left its
  // outputs alone.
  shokuhinelement(element, haiki, gun, 2);
  EXPECT_EQ(element[0], 0.0f);
  EXPECT_EQ(gun, 0);
}

TEST_F(FoodTable, MissingTablesEndTheProgramWithTheirMessages) {
  pc::test::TestHost host;
  float element[kEiyosoMax];
  float haiki;
  int gun;
  // No table has been laid down here, so the lookup ends the program. run() returns from that and
  // reports it in ended.
  auto r = pc::test::run([&] { shokuhinelement(element, haiki, gun, 1); });
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(pc::test::screen_has(u8"ftable.datがありません"));
  EXPECT_TRUE(host.pauses.empty());
}

}  // namespace

namespace {

TEST(RyoriRows, FoodsAboveNineThousandNineHundredNinetyNineCannotStandInARow) {
  pc::test::TestHost host;
  EXPECT_TRUE(check_ryori_shokuhin(9999));
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_FALSE(check_ryori_shokuhin(10000));
  EXPECT_TRUE(pc::test::screen_has(u8"食品番号10000は料理･献立に使えません"));
  // Only the refused number adds a pause. The accepted one before it left the list empty.
  EXPECT_EQ(host.pauses, std::vector<int>{2});
}

}  // namespace
