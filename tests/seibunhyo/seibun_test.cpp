// The kitchen's files about the official table: SEIBUN.MAP (an identifier a nutrient) and
// SEIBUN.DAT (the bound foods).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testhost.h"
#include "seibunhyo/seibundat.h"
#include "common/seibunmap.h"

namespace {

using pc::test::u8;

TEST(NutrientIdentifiers, AreThoseOfTheUsualNamesInEitherWidth) {
  // The unit takes part in the choice: kcal gives ENERC_KCAL and kJ gives ENERC, while protein in
  // mg gets nothing because the table has it in g. The rest of the name must count too, since
  // ﾅｲｱｼﾝ当量 is NE but ﾅｲｱｼﾝ alone is NIA.
  const struct {
    const char8_t* name;
    const char* identifier;
  } cases[] = {
      {u8"ｴﾈﾙｷﾞｰ（kcal）", "ENERC_KCAL"}, {u8"エネルギー(kcal)", "ENERC_KCAL"}, {u8"ｴﾈﾙｷﾞｰ（kJ）", "ENERC"},
      {u8"ｴﾈﾙｷﾞｰ（ｋｃａｌ）", "ENERC_KCAL"}, {u8"ｴﾈﾙｷﾞｰ", "ENERC_KCAL"},  // no unit: the usual one
      {u8"ﾀﾝﾊﾟｸ質（g）", "PROT-"},          {u8"たんぱく質", "PROT-"},        {u8"脂質（g）", "FAT-"},
      {u8"炭水化物（g）", "CHOCDF-"},        {u8"繊維総量（g）", "FIB-"},       {u8"食塩相当量（g）", "NACL_EQ"},
      {u8"ﾅﾄﾘｳﾑ（mg）", "NA"},              {u8"ナトリウム（mg）", "NA"},     {u8"リン（mg）", "P"},
      {u8"鉄分（mg）", "FE"},                {u8"ﾋﾞﾀA（μgRAE）", "VITA_RAE"},  {u8"ﾋﾞﾀB12（μg）", "VITB12"},
      {u8"ﾅｲｱｼﾝ当量（mg）", "NE"},           {u8"ﾅｲｱｼﾝ当量（mgNE）", "NE"},    {u8"ﾅｲｱｼﾝ（mg）", "NIA"},
      {u8"葉酸（μg）", "FOL"},               {u8"水分（g）", "WATER"},         {u8"ｺﾚｽﾃﾛｰﾙ（mg）", "CHOLE"},
      {u8"ﾋﾞﾀE（mg）", "TOCPHA"},            {u8"ﾋﾞﾀK（μg）", "VITK"},         {u8"ﾋﾞﾀB6（mg）", "VITB6A"},
      {u8"ﾋﾞﾀC（mg）", "VITC"},              {u8"亜鉛（mg）", "ZN"},
      {u8"ﾀﾝﾊﾟｸ質（mg）", ""},  // a unit the table does not give it in
      {u8"糖質（g）", ""},      {u8"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(identifier_of_name(pc::utf8_to_sjis(u8(c.name))), c.identifier) << u8(c.name);
  }
}

TEST(SeibunMapFile, ReadsBackWhatItWritesAndTakesNothingThatIsNoIdentifier) {
  SeibunMap map;
  map[0] = "ENERC_KCAL";
  map[1] = "PROT-";
  std::vector<std::string> names = {"E", "P", "X"};
  const std::string text = seibun_map_text(map, names);
  // A nutrient without an identifier is written as a hyphen. The lines take 14, 9 and 5 bytes, and
  // the last two of the 30 show that the fourth nutrient, which has no name, still gets its line.
  EXPECT_EQ(text.substr(0, 30), "ENERC_KCAL E\r\nPROT- P\r\n- X\r\n- ");
  pc::File f;
  ASSERT_TRUE(f.open_memory(text, "r"));
  EXPECT_EQ(read_seibun_map(f), map);
  // Small letters, a leading hyphen and leading blanks each spoil a line, and the last line has no
  // line end. A refused line still counts as its nutrient's place, so FAT- lands at index 3 and
  // does not move up.
  const std::string hand = "enerc_kcal e\r\n-PROT p\r\n  VITC c\r\nFAT- f";
  ASSERT_TRUE(f.open_memory(hand, "r"));
  const SeibunMap read = read_seibun_map(f);
  EXPECT_EQ(read[0], "");
  EXPECT_EQ(read[1], "");
  EXPECT_EQ(read[2], "");  // the identifier must stand first
  EXPECT_EQ(read[3], "FAT-");
}

TEST(SeibunDat, HoldsTheBoundFoodsAndTakesLinesTypedByHand) {
  // Handed over as food 12 before food 3, so the order found in the text and after reading is the
  // writer's work. The empty written name of food 3 leaves two tabs side by side and must not
  // shift the later fields.
  Binding a{12, "01001", "ｱﾏﾗﾝｻｽ 玄穀", "アマランサス", "アマランサス　玄穀", std::string(25, 'M') + "Z"};
  Binding b{3, "01083", "", "ごはん", "こめ　［水稲めし］　精白米　うるち米", std::string(kMarks, 'e')};
  const std::string text = seibun_dat_text({a, b});
  EXPECT_EQ(text.substr(0, 1), "#");
  EXPECT_NE(text.find("\r\n3\t01083\t\t"), std::string::npos) << "by food number";
  pc::File f;
  ASSERT_TRUE(f.open_memory(text, "r"));
  const Bindings read = read_seibun_dat(f);
  ASSERT_EQ(read.foods.size(), 2u);
  EXPECT_EQ(read.foods[0].food, 3);
  EXPECT_EQ(read.foods[1].official_name, a.official_name);
  EXPECT_TRUE(read.bad_lines.empty());

  const std::string hand = "7 04032\r\n8\t04033\r\n9 4034\r\n10\t04035\t\t\t\tXYZ\r\n7 04040\r\n11 04032\r\n0 04041\r\n"
                           "40000 04042\r\n# a note\r\n\r\n";
  ASSERT_TRUE(f.open_memory(hand, "r"));
  const Bindings typed = read_seibun_dat(f);
  ASSERT_EQ(typed.foods.size(), 3u);
  EXPECT_EQ(typed.foods[0].food, 7);
  // The first line for food 7 stands; the later one is reported and does not replace it.
  EXPECT_EQ(typed.foods[0].bango, "04032");
  EXPECT_EQ(typed.foods[1].food, 8);
  EXPECT_EQ(typed.foods[2].food, 11);  // a second food for 04032
  // Bad lines are counted from 1, as a person counts them in an editor.
  EXPECT_EQ(typed.bad_lines, (std::vector<int>{3, 4, 5, 7, 8}));
}

}  // namespace
