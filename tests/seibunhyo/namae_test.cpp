/*
 * Tests how official food names become kitchen names of at most 40 bytes, unique in their list,
 * and shorter menu names that may repeat. One set of general rules is run over a sample of hard
 * names and over the whole official table, and worked examples pin exact results for both. A name
 * depends on the other foods in the list and on the names already taken, so each expectation holds
 * only for the list it is given with. Plain literals here are Shift_JIS, two bytes to a full-width
 * character, and are turned into UTF-8 for comparing and for messages.
 */
#include "seibunhyo/namae.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "seibunhyo/jikkou.h"

namespace {

std::string utf8(std::string_view sjis) { return pc::sjis_to_utf8(sjis); }

// Every lead byte has its second byte, and nothing is a control code.
bool whole_characters(std::string_view s) {
  // The walk must start at the front: a second byte can have the value of an ASCII character or of
  // a lead byte, so a byte's role is known only from those before it.
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x20 || b == 0x7F) return false;
    if (!pc::is_sjis_lead(b)) continue;
    // A lead byte at the very end is what a cut through the middle of a character leaves.
    if (i + 1 == s.size()) return false;
    // Stepping over the second byte here keeps the loop from judging it as a character of its own.
    const auto trail = static_cast<uint8_t>(s[++i]);
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
  }
  return true;
}

// What every import must hold, for any list of the official table's foods.
void check_all_names(const std::vector<OfficialFood>& foods) {
  // No names are taken in this first run, so the foods compete only with each other.
  const std::vector<KitchenName> names = kitchen_names(foods, {});
  // The result runs parallel to the foods, and the loop below relies on that to pair names with
  // food numbers. A failure here leaves only this helper; the calling test goes on.
  ASSERT_EQ(names.size(), foods.size());
  std::set<std::string> seen;
  size_t numbered = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k].name;
    SCOPED_TRACE(foods[k].bango + " " + utf8(name));
    EXPECT_FALSE(name.empty());
    // Bytes, not characters: 20 full-width characters fill the name.
    EXPECT_LE(name.size(), 40u);
    EXPECT_TRUE(whole_characters(name));
    EXPECT_NE(name.back(), ' ');  // the file's padding would take it
    EXPECT_TRUE(seen.insert(name).second) << "twice";
    // Short names are held to the length and to whole characters but not to being unique: many
    // cuts of beef share 牛肉.
    EXPECT_LE(names[k].short_name.size(), 40u);
    EXPECT_TRUE(whole_characters(names[k].short_name));
    numbered += names[k].numbered;
  }
  // Whole-number division: a list of fewer than 100 foods, such as kSample, may have no numbered
  // name at all, while 2478 foods may have 24.
  EXPECT_LE(numbered, foods.size() / 100);

  // The same list must give the same names in every run, or a repeated import would see changed
  // names.
  const std::vector<KitchenName> again = kitchen_names(foods, {});
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(again[k].name, names[k].name) << foods[k].bango;

  // The kitchen already has some of these names: every food gets another.
  std::set<std::string> taken;
  // Every seventh name, starting with the first, is taken. The foods that must move aside could
  // then collide with others or grow too long, so uniqueness and length are checked again below.
  for (size_t k = 0; k < names.size(); k += 7) taken.insert(names[k].name);
  std::set<std::string> other;
  for (const KitchenName& n : kitchen_names(foods, taken)) {
    EXPECT_FALSE(taken.contains(n.name)) << utf8(n.name);
    EXPECT_TRUE(other.insert(n.name).second) << utf8(n.name);
    EXPECT_LE(n.name.size(), 40u);
  }
}

// Real names of the 2020 table, chosen for the hard cases: the class words of こめ, the
// cuts of うし, notes in brackets, the table's own slips (［ハム類〕, half-width blanks).
const std::vector<OfficialFood> kSample = {
    {"01001", "アマランサス　玄穀"},
    {"01025", "こむぎ　［小麦粉］　プレミックス粉　天ぷら用"},
    {"01026", "こむぎ　［パン類］　角形食パン　食パン"},
    {"01057", "こむぎ　［即席めん類］　即席中華めん　油揚げ　乾　（添付調味料等を含むもの）"},
    {"01058", "こむぎ　［即席めん類］　即席中華めん　非油揚げ　乾　（添付調味料等を含むもの）"},
    {"01080", "こめ　［水稲穀粒］　玄米"},
    {"01083", "こめ　［水稲穀粒］　精白米　うるち米"},
    {"01085", "こめ　［水稲めし］　玄米"},
    {"01088", "こめ　［水稲めし］　精白米　うるち米"},
    {"01090", "こめ　［水稲全かゆ］　玄米"},
    {"01102", "こめ　［陸稲穀粒］　玄米"},
    {"01144", "こむぎ　［即席めん類］　即席中華めん　油揚げ　乾　（添付調味料等を含まないもの）"},
    {"01145", "こむぎ　［即席めん類］　即席中華めん　非油揚げ　乾　（添付調味料等を含まないもの）"},
    {"01171", "こむぎ　［小麦粉］　プレミックス粉　天ぷら用　バッター"},
    {"01172", "こむぎ　［小麦粉］　プレミックス粉　天ぷら用　バッター　揚げ"},
    {"01174", "こむぎ　［パン類］　角形食パン　焼き"},
    {"01175", "こむぎ　［パン類］　角形食パン　耳を除いたもの"},
    {"01188", "こむぎ　［中華めん類］　蒸し中華めん  ソテー"},
    {"01205", "こむぎ　［パン類］　山形食パン　食パン"},
    {"04032", "だいず　［豆腐・油揚げ類］　木綿豆腐"},
    {"04033", "だいず　［豆腐・油揚げ類］　絹ごし豆腐"},
    {"04097", "だいず　［豆腐・油揚げ類］　木綿豆腐　（凝固剤：塩化マグネシウム）"},
    {"04098", "だいず　［豆腐・油揚げ類］　木綿豆腐　（凝固剤：硫酸カルシウム）"},
    {"07027", "（かんきつ類）　うんしゅうみかん　じょうのう　普通　生"},
    {"07030", "（かんきつ類）　うんしゅうみかん　果実飲料　ストレートジュース"},
    {"07031", "（かんきつ類）　うんしゅうみかん　果実飲料　濃縮還元ジュース"},
    {"07049", "かき　甘がき　生"},
    {"10060", "＜魚類＞　（いわし類）　缶詰　水煮"},
    {"10164", "＜魚類＞　（さば類）　缶詰　水煮"},
    {"10292", "＜貝類＞　かき　養殖　生"},
    {"10425", "＜魚類＞　（まぐろ類） めばち　赤身　生"},
    {"11004", "＜畜肉類＞　うし　［和牛肉］　かた　脂身つき　生"},
    {"11005", "＜畜肉類＞　うし　［和牛肉］　かた　皮下脂肪なし　生"},
    {"11008", "＜畜肉類＞　うし　［和牛肉］　かたロース　脂身つき　生"},
    {"11009", "＜畜肉類＞　うし　［和牛肉］　かたロース　皮下脂肪なし　生"},
    {"11030", "＜畜肉類＞　うし　［乳用肥育牛肉］　かた　脂身つき　生"},
    {"11031", "＜畜肉類＞　うし　［乳用肥育牛肉］　かた　皮下脂肪なし　生"},
    {"11034", "＜畜肉類＞　うし　［乳用肥育牛肉］　かたロース　脂身つき　生"},
    {"11035", "＜畜肉類＞　うし　［乳用肥育牛肉］　かたロース　皮下脂肪なし　生"},
    {"11036", "＜畜肉類＞　うし　［乳用肥育牛肉］　かたロース　赤肉　生"},
    {"11038", "＜畜肉類＞　うし　［乳用肥育牛肉］　リブロース　脂身つき　焼き"},
    {"11060", "＜畜肉類＞　うし　［輸入牛肉］　かた　脂身つき　生"},
    {"11089", "＜畜肉類＞　うし　［ひき肉］　生"},
    {"11176", "＜畜肉類＞　ぶた　［ハム類］　ロースハム　ロースハム"},
    {"11186", "＜畜肉類＞　ぶた　［ソーセージ類］　ウインナーソーセージ　ウインナーソーセージ"},
    {"11221", "＜鳥肉類＞　にわとり　［若どり・主品目］　もも　皮つき　生"},
    {"11229", "＜鳥肉類＞　にわとり　［若どり・副品目］　ささみ　ゆで"},
    {"11272", "＜畜肉類＞　うし　［ひき肉］　焼き"},
    {"11303", "＜畜肉類＞　ぶた　［ハム類〕　ロースハム　ゆで"},
    {"18008", "洋風料理　フライ用冷凍食品　いかフライ　冷凍"},
    {"18009", "洋風料理　フライ用冷凍食品　えびフライ　冷凍"},
    {"18019", "洋風料理　フライ類　いかフライ"},
    {"18036", "和風料理　煮物類　肉じゃが"},
};

// The food is found by its number, so examples may stand in any order and cover only part of a
// list.
struct Example {
  std::string bango;
  std::string name;
  std::string short_name;
};

// Names are made for the whole list before any example is looked up, since a food's name depends
// on which others it must be told from.
void expect_examples(const std::vector<OfficialFood>& foods, const std::vector<Example>& examples) {
  const std::vector<KitchenName> names = kitchen_names(foods, {});
  for (const Example& e : examples) {
    size_t k = 0;
    while (k < foods.size() && foods[k].bango != e.bango) ++k;
    // A number that is not in the list ends the search at k == foods.size(); stopping here keeps
    // names[k] within bounds and skips the examples after it.
    ASSERT_LT(k, foods.size()) << e.bango;
    EXPECT_EQ(utf8(names[k].name), utf8(e.name)) << e.bango;
    EXPECT_EQ(utf8(names[k].short_name), utf8(e.short_name)) << e.bango;
  }
}

TEST(KitchenNames, TheWorkedExamplesOfTheReadme) {
  // Words that tell foods apart stay: 水稲穀粒 and 水稲めし separate two kinds of 玄米, and the note of
  // 04097 separates it from 04032. Length comes next. 11034 is 4+12+10+8+2 bytes of words and 4
  // blanks, exactly 40. 11035 has 皮下脂肪なし in place of 脂身つき and would be 44, so 乳用肥育牛肉 and 皮下脂肪なし
  // each lose one character, and no word is dropped.
  expect_examples(kSample, {
                               {"01001", "アマランサス 玄穀", "アマランサス"},
                               {"01026", "こむぎ 角形食パン 食パン", "食パン"},
                               {"04032", "だいず 木綿豆腐", "木綿豆腐"},
                               {"04097", "だいず 木綿豆腐 凝固剤：塩化マグネシウム", "木綿豆腐"},
                               {"01080", "こめ 水稲穀粒 玄米", "玄米"},
                               {"01085", "こめ 水稲めし 玄米", "ごはん"},
                               {"01090", "こめ 水稲全かゆ 玄米", "全かゆ"},
                               {"01088", "こめ 水稲めし 精白米 うるち米", "ごはん"},
                               {"11004", "うし 和牛肉 かた 脂身つき 生", "牛肉"},
                               {"11034", "うし 乳用肥育牛肉 かたロース 脂身つき 生", "牛肉"},
                               {"11035", "うし 乳用肥育牛 かたロース 皮下脂肪な 生", "牛肉"},
                               {"11272", "うし ひき肉 焼き", "牛肉"},
                               {"11229", "にわとり ささみ ゆで", "鶏肉"},
                               {"11303", "ぶた ロースハム ゆで", "ロースハム"},
                               {"10060", "いわし類 缶詰 水煮", "いわし"},
                               {"07030", "うんしゅうみかん ストレートジュース", "うんしゅうみかん"},
                               {"01188", "こむぎ 蒸し中華めん ソテー", "蒸し中華めん"},
                               {"10425", "めばち 生", "めばち"},
                               {"18036", "和風料理 肉じゃが", "肉じゃが"},
                           });
}

TEST(KitchenNames, TheSampleHoldsWhatEveryImportHolds) { check_all_names(kSample); }

TEST(KitchenNames, OneFoodAloneGetsItsWordsWithinFortyBytes) {
  const std::string forty = "ああああああああああああああああああああ";  // 20 characters
  // Each case is a list of its own with one food, so no word is needed to tell foods apart and
  // only the cleaning and the cutting show.
  const struct {
    std::string official;
    std::string name;
  } cases[] = {
      {"ぐみ　生", "ぐみ 生"},
      {" ぐみ\t　生\r\n", "ぐみ 生"},             // blanks of either width and line ends part words
      {"ビタミンＣ１０　錠", "ビタミンC10 錠"},  // full-width letters and digits half-width
      {"ぐみ　生\x82", "ぐみ 生"},                // a lead byte without its second byte
      {"ぐみ\x82\n生", "ぐみ 生"},                // nor a line end after a lead byte
      {forty + "い", forty},                      // 42 bytes: cut after the 40th
      {"a" + forty, "a" + forty.substr(0, 38)},   // 41 bytes: the 40th byte would split a character
      {"（その他）　（）　ぐみ", "ぐみ"},
  };
  for (const auto& c : cases) {
    const std::vector<KitchenName> names = kitchen_names({{"99001", c.official}}, {});
    EXPECT_EQ(utf8(names[0].name), utf8(c.name)) << utf8(c.official);
    // Cutting a name to fit does not make it a numbered one.
    EXPECT_FALSE(names[0].numbered);
  }
}

TEST(KitchenNames, OnlyANumberTellsTheSameWordsApart) {
  const std::string forty = "ああああああああああああああああああああ";
  // Every food of an equal group gets a number, the first included, in list order, and each group
  // counts from 1. A blank and a digit take 2 bytes, so the 40-byte names keep 38 bytes, 19
  // characters.
  const std::vector<KitchenName> names =
      kitchen_names({{"99001", "ぐみ　生"}, {"99002", "ぐみ　生"}, {"99003", forty}, {"99004", forty}, {"99005", "なし"}}, {});
  EXPECT_EQ(utf8(names[0].name), utf8("ぐみ 生 1"));
  EXPECT_EQ(utf8(names[1].name), utf8("ぐみ 生 2"));
  EXPECT_EQ(utf8(names[2].name), utf8(forty.substr(0, 38) + " 1"));  // cut to leave room
  EXPECT_EQ(utf8(names[3].name), utf8(forty.substr(0, 38) + " 2"));
  EXPECT_EQ(utf8(names[4].name), utf8("なし"));
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(names[k].numbered) << k;
  EXPECT_FALSE(names[4].numbered);
}

TEST(KitchenNames, TheKitchensOwnNamesAreLeftToItsFoods) {
  const std::vector<OfficialFood> foods = {{"10115", "＜魚類＞　ぎんだら　生"}, {"07061", "ぐみ　生"}};
  // ぎんだら has its class 魚類 in reserve, while ぐみ 生 already uses all its words and can only be
  // numbered. The number tried must itself be free: with ぐみ 生 1 taken as well, the food gets 2.
  // The other food keeps its name in each case.
  const struct {
    std::set<std::string> taken;
    std::string ginudara;
    std::string gumi;
  } cases[] = {
      {{}, "ぎんだら 生", "ぐみ 生"},
      {{"ぎんだら 生"}, "魚類 ぎんだら 生", "ぐみ 生"},  // a word left out comes back first
      {{"ぐみ 生"}, "ぎんだら 生", "ぐみ 生 1"},        // no word is left: a number
      {{"ぐみ 生", "ぐみ 生 1"}, "ぎんだら 生", "ぐみ 生 2"},
  };
  for (const auto& c : cases) {
    const std::vector<KitchenName> names = kitchen_names(foods, c.taken);
    EXPECT_EQ(utf8(names[0].name), utf8(c.ginudara));
    EXPECT_EQ(utf8(names[1].name), utf8(c.gumi));
    // Whether a number is due is read off the expected text. That holds while the cases need only
    // 1 and 2, and a digit cannot be mistaken for half a character, since second bytes start at
    // 0x40.
    EXPECT_EQ(names[1].numbered, c.gumi.ends_with("1") || c.gumi.ends_with("2"));
  }
}

TEST(KitchenNames, NoNameIsEmpty) {
  // Names made of words are settled before numbers are given out, so even the last food's own 1 is
  // respected by the two before it. A name without words is the bare number, with no blank in
  // front.
  const std::vector<KitchenName> names = kitchen_names({{"99001", ""}, {"99002", "　（）　"}, {"99003", "1"}}, {});
  EXPECT_EQ(names[0].name, "2");  // "1" is a food's own name
  EXPECT_EQ(names[1].name, "3");
  EXPECT_EQ(names[2].name, "1");
  EXPECT_TRUE(names[0].numbered && names[1].numbered);
  EXPECT_FALSE(names[2].numbered);
}

TEST(ShortName, TheMenuSaysWhatTheFoodIs) {
  // The short name comes from one official name alone, with no regard to other foods. Raw meat
  // goes by its animal whatever the cut, but a processed product by its own name. Cooked rice is
  // ごはん, gruel keeps its kind without 水稲 or 陸稲, and a group such as いわし類 serves, without 類, when
  // only the preparation follows it. The mismatched bracket in ソーセージ類〕 must not change the result.
  const struct {
    std::string official;
    std::string menu;
  } cases[] = {
      {"こむぎ　［パン類］　角形食パン　食パン", "食パン"},
      {"こむぎ　［小麦粉］　薄力粉　1等", "薄力粉"},
      {"こむぎ　［玄穀］　国産　普通", "小麦"},
      {"だいず　［豆腐・油揚げ類］　木綿豆腐", "木綿豆腐"},
      {"だいず　［全粒・全粒製品］　全粒　黄大豆　国産　乾", "大豆"},
      {"こめ　［水稲めし］　精白米　うるち米", "ごはん"},
      {"こめ　［水稲軟めし］　精白米", "ごはん"},
      {"こめ　［陸稲五分かゆ］　精白米", "五分かゆ"},
      {"こめ　［水稲おもゆ］　玄米", "おもゆ"},
      {"こめ　［水稲穀粒］　精白米　うるち米", "精白米"},
      {"こめ　［もち米製品］　白玉粉", "白玉粉"},
      {"＜畜肉類＞　うし　［乳用肥育牛肉］　リブロース　脂身つき　焼き", "牛肉"},
      {"＜畜肉類＞　うし　［ひき肉］　生", "牛肉"},
      {"＜畜肉類＞　うし　［加工品］　ローストビーフ", "ローストビーフ"},
      {"＜畜肉類＞　ぶた　［大型種肉］　ロース　脂身つき　生", "豚肉"},
      {"＜畜肉類＞　ぶた　［ソーセージ類〕　ウインナーソーセージ　ゆで", "ウインナーソーセージ"},
      {"＜鳥肉類＞　にわとり　［若どり・主品目］　もも　皮つき　生", "鶏肉"},
      {"＜鳥肉類＞　にわとり　［その他］　チキンナゲット", "チキンナゲット"},
      {"＜魚類＞　（あじ類）　まあじ　皮つき　生", "まあじ"},
      {"＜魚類＞　（いわし類）　缶詰　水煮", "いわし"},
      {"（だいこん類）　漬物　たくあん漬　干しだいこん漬", "だいこん"},
      {"和風料理　煮物類　肉じゃが", "肉じゃが"},
      {"鶏卵　全卵　生", "鶏卵"},
      {"（その他）", "その他"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(short_name(c.official)), utf8(c.menu)) << utf8(c.official);
}

TEST(SharingFirstBytes, CountsWhatAFieldOfThatWidthShowsAlike) {
  // Only the long names matter to the count, so the short names are left empty and the numbered
  // flag false.
  auto sharing = [](std::vector<std::string> names, size_t n) {
    std::vector<KitchenName> kitchen;
    for (std::string& name : names) kitchen.push_back({std::move(name), {}, false});
    return sharing_first_bytes(kitchen, n);
  };
  // The count is of names, not of pairs. うし 和牛肉 かた and its blank fill 17 bytes, and 脂 would need
  // bytes 18 and 19, so both beef names show the same 16 visible bytes.
  EXPECT_EQ(sharing({"うし 和牛肉 かた 脂身つき 生", "うし 和牛肉 かた 脂身つき ゆで", "ぐみ 生"}, 18), 2);
  // Here ロ fills bytes 17 and 18 of the second name, where the first has its blank, so the field
  // tells them apart.
  EXPECT_EQ(sharing({"うし 和牛肉 かた 脂身つき 生", "うし 和牛肉 かたロース 生"}, 18), 0);
  // Byte 18 is the first of あ: the field shows 17 bytes of both.
  EXPECT_EQ(sharing({"aうし和牛肉かた肩あ", "aうし和牛肉かた肩い"}, 18), 2);
  EXPECT_EQ(sharing({"うし 和牛肉 かた 脂", "うし 和牛肉 かた"}, 18), 2);  // 脂 would be bytes 18 and 19
  EXPECT_EQ(sharing({"うし 和牛肉 かた 生", "うし 和牛肉 かた"}, 17), 2);  // byte 17 is a blank
  // One byte more lets 生 in whole, as bytes 18 and 19, and the two names differ.
  EXPECT_EQ(sharing({"うし 和牛肉 かた 生", "うし 和牛肉 かた"}, 19), 0);
  EXPECT_EQ(sharing({}, 18), 0);
}

// The whole 2020 table as the project ships it, read by the import's own reader.
TEST(KitchenNames, TheWholeOfficialList) {
  // No identifiers are asked for, because only the numbers and names of the foods are used here.
  TableReader reader({});
  std::string error;
  ASSERT_TRUE(read_table(std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx", reader,
                         error))
      << error;
  std::vector<OfficialFood> foods;
  for (const TableFood& f : reader.foods()) foods.push_back({f.bango, f.name});
  // Numbers are given in list order, so the order must be fixed for 01057 to get 1 and 01144 to
  // get 2. Comparing as text is enough, since food numbers are five digits with leading zeros.
  std::sort(foods.begin(), foods.end(), [](const OfficialFood& a, const OfficialFood& b) { return a.bango < b.bango; });
  ASSERT_FALSE(foods.empty());
  check_all_names(foods);
  const std::vector<KitchenName> names = kitchen_names(foods, {});
  int numbered = 0;
  for (const KitchenName& n : names) numbered += n.numbered;
  // Recorded properties go into the test report only and decide nothing.
  RecordProperty("foods", static_cast<int>(names.size()));
  RecordProperty("numbered", numbered);
  RecordProperty("sharing_first_18_bytes", sharing_first_bytes(names, 18));
  // Pins the number of foods in the shipped table; the examples and the count of numbered names
  // below hold for this list.
  ASSERT_EQ(foods.size(), 2478u);
  // The two official names differ only near the end of their last note, 含むもの against 含まないもの, which
  // does not fit. The shortened words and their blanks take 38 bytes, and the number brings them
  // to 40.
  expect_examples(foods, {
                             {"01057", "こむぎ 即席中華め 油揚げ 乾 添付調味料 1", "即席中華めん"},
                             {"01144", "こむぎ 即席中華め 油揚げ 乾 添付調味料 2", "即席中華めん"},
                         });
  // An exact count, much stricter than the one in a hundred that check_all_names allows, so a
  // change that makes words fail for one more food shows up.
  EXPECT_EQ(numbered, 4);
}

}  // namespace
