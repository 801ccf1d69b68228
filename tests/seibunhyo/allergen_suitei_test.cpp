// The allergens the importer infers from an official food's group and name, over the
// whole 2020 table as the project ships it: what each word names, and where it does not.
#include "seibunhyo/allergen_suitei.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"
#include "seibunhyo/jikkou.h"

namespace {

using pc::test::u8;

// 食品番号 → official name (Shift-JIS), read once by the import's own reader.
const std::map<std::string, std::string>& table_2020() {
  // The workbook is read on the first call and shared by the later ones. A failure to read it is
  // recorded against whichever test happened to call first.
  static const std::map<std::string, std::string> names = [] {
    TableReader reader({});
    std::string error;
    std::map<std::string, std::string> out;
    EXPECT_TRUE(read_table(std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx", reader,
                           error))
        << error;
    for (const TableFood& f : reader.foods()) out[f.bango] = f.name;
    return out;
  }();
  return names;
}

std::string inferred(const std::string& bango) {
  const auto at = table_2020().find(bango);
  // This text equals none of the expected sets, so a mistyped food number fails its case, even one
  // that expects no allergens.
  if (at == table_2020().end()) return "no such food";
  const AllergenNames names = allergen_default();
  return pc::sjis_to_utf8(allergen_line(names, inferred_allergens(bango, at->second, names)));
}

TEST(AllergenInference, TheWholeTable) {
  // Each case compares the complete set, so an extra allergen fails as surely as a missing one.
  // Many of the empty ones guard against a word found inside another, such as いか in すいか.
  const struct {
    const char* bango;
    const char8_t* allergens;  // the whole set; "" for none
    const char* why;
  } cases[] = {
      {"01026", u8"小麦", "食パン: こむぎ"},
      {"12004", u8"卵", "鶏卵: the egg group"},
      {"13003", u8"乳", "普通牛乳: the milk group"},
      {"04023", u8"大豆", "だいず"},
      {"10328", u8"えび", "しばえび, and not かに of ＜えび・かに類＞"},
      {"07077", u8"", "すいか holds いか"},
      {"10033", u8"", "いかなご is a fish"},
      {"06393", u8"", "オレンジピーマン is a pepper"},
      {"08010", u8"", "くろあわびたけ is a mushroom"},
      {"05004", u8"", "えごま is not ごま"},
      {"01052", u8"小麦", "沖縄そば is wheat, not buckwheat"},
      {"11221", u8"鶏肉", "a chicken thigh (もも) is not the fruit"},
      {"06287", u8"大豆", "だいずもやし"},
      {"01127", u8"そば", "そば"},
      {"10335", u8"かに", "ずわいがに"},
      {"10332", u8"かに", "がざみ, by its kind （かに類）"},
      {"10164", u8"さば", "さば缶詰, by its kind （さば類）"},
      {"10345", u8"いか", "するめいか, by its kind （いか類）"},
      {"10140", u8"いくら・さけ", "しろさけ イクラ"},
      {"10427", u8"あわび", "くろあわび"},
      {"14017", u8"乳", "無発酵バター, by its kind （バター類）"},
      {"05037", u8"落花生", "ピーナッツバター: バター names milk only among the fats"},
      {"17042", u8"卵", "マヨネーズ 全卵型"},
      {"02023", u8"やまいも", "ながいも"},
      {"07136", u8"もも", "the fruit"},
      {"11198", u8"豚肉・ゼラチン", "ぶた ゼラチン"},
      {"15048", u8"小麦", "小麦粉せんべい"},
      {"06061", u8"", "キャベツ"},
      {"02017", u8"", "じゃがいも"},
      {"06153", u8"", "たまねぎ"},
      {"06212", u8"", "にんじん"},
      {"06065", u8"", "きゅうり"},
      {"06084", u8"", "ごぼう"},
      {"06130", u8"", "だいこん"},
  };
  // The total below means something only for the complete table, so a partial read stops the test
  // here.
  ASSERT_EQ(table_2020().size(), 2478u);
  for (const auto& c : cases) EXPECT_EQ(inferred(c.bango), u8(c.allergens)) << c.bango << " " << c.why;
  int foods = 0;
  for (const auto& [bango, name] : table_2020()) foods += inferred(bango).empty() ? 0 : 1;
  RecordProperty("foods_with_allergens", foods);
  // Covers the foods that have no case of their own: a changed rule that gives allergens to more
  // or fewer foods moves this total. One that merely swaps an allergen for another does not, which
  // is what the cases above are for.
  EXPECT_EQ(foods, 712);
}

// A kitchen's own list: an allergen it renamed or retired is inferred for no food.
TEST(AllergenInference, OnlyTheKitchensAllergens) {
  AllergenNames names;
  // An allergen's place in the list is its bit, so 卵 at place 0 gives allergen_bit(0). The names
  // are kept in Shift-JIS, hence the conversion. The second entry, nameless and switched off,
  // stands for a retired allergen.
  names.list = {{pc::utf8_to_sjis(u8(u8"卵")), true}, {"", false}};
  EXPECT_EQ(inferred_allergens("12004", table_2020().at("12004"), names), allergen_bit(0));
  // With the default list this food gives 小麦; this list has no such name, so no bit is set.
  EXPECT_EQ(inferred_allergens("01026", table_2020().at("01026"), names), 0u);
}

}  // namespace
