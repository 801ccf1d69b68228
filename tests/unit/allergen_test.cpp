// ALLERGNM.DAT, the allergens a kitchen names, and ALLERGEN.DAT, the ones each food holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/allergen.h"
#include "platform/dosfile.h"

namespace {

// Checks that the allergen name list and the table of foods survive the trip between file text and
// memory, and that unusable lines are reported by number while the rest still load. The bytes are
// parsed through an in-memory pc::File. A name's index in the list is its bit in an AllergenSet,
// so a table is read against a name list, and two sets can be compared only when both lists give
// their names the same positions. Other tests turn sets back into words, for a plan's rows and for
// a label wrapped to a width.
AllergenNames names_of(const std::string& bytes) {
  pc::File f;
  EXPECT_TRUE(f.open_memory(bytes, "r"));
  return read_allergen_names(f);
}

// The table's text holds names, so the same bytes give different bits under a list with another
// order.
AllergenTable table_of(const std::string& bytes, const AllergenNames& names) {
  pc::File f;
  EXPECT_TRUE(f.open_memory(bytes, "r"));
  return read_allergen_table(f, names);
}

AllergenSet set_of(const AllergenNames& names, const std::vector<std::string>& words) {
  AllergenSet set = 0;
  for (const std::string& w : words) {
    const int p = names.position(w);
    EXPECT_GE(p, 0) << w;
    // position gives -1 for a name the list lacks. The word is reported above and left out here,
    // because -1 cast to size_t is no usable bit position.
    if (p >= 0) set |= allergen_bit(static_cast<size_t>(p));
  }
  return set;
}

// For tables whose food names do not matter; a food with an empty name is written without the ";
// name" tail.
std::string no_name(int) { return {}; }

TEST(AllergenNames, TheDefaultListReadsBackFromItsFile) {
  const AllergenNames d = allergen_default();
  // Stops the test on a wrong size, since the indexing below would read past a shorter list.
  ASSERT_EQ(d.list.size(), 29u);
  EXPECT_EQ(d.list[0].name, "えび");
  // Indexes 8 and 9 straddle the change from mandatory to recommended names.
  EXPECT_TRUE(d.list[8].mandatory) << d.list[8].name;
  EXPECT_EQ(d.list[8].name, "カシューナッツ");
  EXPECT_FALSE(d.list[9].mandatory);
  EXPECT_EQ(d.list.back().name, "ピスタチオ");
  const AllergenNames back = names_of(allergen_names_text(d));
  EXPECT_TRUE(back.bad_lines.empty());
  ASSERT_EQ(back.list.size(), d.list.size());
  for (size_t k = 0; k < d.list.size(); ++k) {
    EXPECT_EQ(back.list[k].name, d.list[k].name);
    EXPECT_EQ(back.list[k].mandatory, d.list[k].mandatory) << d.list[k].name;
  }
}

// Every line that is not a comment or blank holds a position, a wrong one too, so that
// the allergens after it keep theirs.
TEST(AllergenNames, EachLineKeepsItsPosition) {
  const struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
    std::vector<int> bad_lines;
  } cases[] = {
      {"empty", "", {}, {}},
      {"comments and blank lines", "; note\r\n\r\n卵 義務\r\n  \r\n乳\t推奨\r\n", {"卵", "乳"}, {}},
      {"no mark", "ごま\r\n", {"ごま"}, {}},
      {"wide blank and a comment after", "卵　義務 ; eggs\r\n", {"卵"}, {}},
      {"a name twice", "卵 義務\r\n卵 推奨\r\n乳 義務\r\n", {"卵", "", "乳"}, {2}},
      {"an unknown mark", "卵 必須\r\n乳\r\n", {"", "乳"}, {1}},
      {"a control code and half a character part words", "卵\x01義務\r\n\x81 乳\x81\r\n", {"卵", "乳"}, {}},
      {"a retired position", "卵 義務\r\n- 推奨\r\n乳 義務\r\n", {"卵", "", "乳"}, {}},
      {"a long name cut on a character", std::string(23, 'a') + "あ 義務\r\n", {std::string(23, 'a')}, {}},
  };
  for (const Case& c : cases) {
    const AllergenNames n = names_of(c.bytes);
    std::vector<std::string> got;
    for (const Allergen& a : n.list) got.push_back(a.name);
    EXPECT_EQ(got, c.names) << c.what;
    EXPECT_EQ(n.bad_lines, c.bad_lines) << c.what;
  }
  std::string many;
  for (int k = 0; k < 42; ++k) many += "a" + std::to_string(k) + "\r\n";
  const AllergenNames n = names_of(many);
  EXPECT_EQ(n.list.size(), kAllergenMax);
  EXPECT_EQ(n.bad_lines, (std::vector<int>{41, 42}));
  EXPECT_EQ(n.position("a39"), 39);
  EXPECT_EQ(n.position("a40"), -1);
}

TEST(AllergenNames, ASetIsNamedMandatoryFirstInTheListsOrder) {
  const AllergenNames d = allergen_default();
  // The words are given out of order on purpose: a set keeps only bits, so the order comes from
  // the marks and the list.
  EXPECT_EQ(allergen_line(d, set_of(d, {"大豆", "小麦", "ごま", "卵", "えび"})), "えび・小麦・卵・ごま・大豆");
  EXPECT_EQ(allergen_line(d, 0), "");
  AllergenNames own = names_of("ごま\r\n卵 義務\r\n");
  // 3 is bits 0 and 1, ごま and 卵; the mandatory 卵 comes first although it stands second in the
  // list.
  EXPECT_EQ(allergen_words(own, 3), (std::vector<std::string>{"卵", "ごま"}));
}

TEST(AllergenTable, LinesAreFoodsWithWhoSetThemAndTheirAllergens) {
  const AllergenNames d = allergen_default();
  const std::string bytes =
      "; 食品アレルゲン\r\n"
      "26\t推定\t小麦\t; 食パン\r\n"
      "  140 確認 卵・乳 ; 卵焼き\r\n"
      "141 乳　小麦\r\n"
      "142 確認\r\n"
      "x 卵\r\n"
      "26 乳\r\n"
      "143 卵 ぎゅうにゅう\r\n"
      "40000 卵\r\n";
  const AllergenTable t = table_of(bytes, d);
  EXPECT_EQ(t.bad_lines, (std::vector<int>{6, 7, 8, 9}));
  ASSERT_EQ(t.foods.size(), 5u);
  EXPECT_TRUE(t.foods.at(26).inferred);
  EXPECT_EQ(t.of(26), set_of(d, {"小麦"})) << "the first line of a food stands";
  EXPECT_FALSE(t.foods.at(140).inferred);
  EXPECT_EQ(t.of(140), set_of(d, {"卵", "乳"}));
  EXPECT_EQ(t.of(141), set_of(d, {"乳", "小麦"})) << "a line without a mark is a person's";
  EXPECT_FALSE(t.foods.at(141).inferred);
  EXPECT_EQ(t.of(142), 0u) << "a person said the food holds none";
  EXPECT_TRUE(t.foods.contains(142));
  EXPECT_EQ(t.of(143), set_of(d, {"卵"})) << "the names the list has are kept";
  EXPECT_EQ(t.of(7), 0u);
}

TEST(AllergenTable, TheFileIsWrittenByFoodWithItsNamesAndReadsBack) {
  const AllergenNames d = allergen_default();
  AllergenTable t;
  t.foods[140] = {set_of(d, {"乳", "卵"}), false};
  t.foods[26] = {set_of(d, {"小麦"}), true};
  // Foods 30 and 31 both have an empty set and differ only in who set it. The confirmed one must
  // be written, or the statement that the food holds none would be lost.
  t.foods[30] = {0, true};
  t.foods[31] = {0, false};
  const std::string text = allergen_table_text(t, d, [](int food) {
    return food == 26 ? std::string("食パン") : food == 140 ? std::string("卵\r焼き") : std::string();
  });
  // Comparing from the first food's line leaves the heading out of the check. Foods come out by
  // number though 140 was put in first, and the CR inside its name becomes a blank so that the
  // entry stays on one line.
  EXPECT_EQ(text.substr(text.find("\r\n26")),
            "\r\n26\t推定\t小麦\t; 食パン\r\n31\t確認\t\r\n140\t確認\t卵・乳\t; 卵 焼き\r\n");
  const AllergenTable back = table_of(text, d);
  EXPECT_TRUE(back.bad_lines.empty());
  ASSERT_EQ(back.foods.size(), 3u) << "an inferred line without allergens is left out";
  for (const int food : {26, 31, 140}) {
    EXPECT_EQ(back.of(food), t.of(food)) << food;
    EXPECT_EQ(back.foods.at(food).inferred, t.foods.at(food).inferred) << food;
  }
}

// The table names allergens, the program holds positions: a list that grows at its end, or
// retires a name, leaves every food's other allergens as they were.
TEST(AllergenTable, AnAllergenAddedAtTheEndKeepsEveryFoodsEntries) {
  const AllergenNames d = allergen_default();
  AllergenTable t;
  // ピスタチオ is the last default name, so it is the one next to the added からし.
  t.foods[1] = {set_of(d, {"ピスタチオ", "えび"}), false};
  t.foods[2] = {set_of(d, {"卵", "乳", "大豆"}), true};
  const std::string table = allergen_table_text(t, d, no_name);
  // The table was written under the old list and is read under the grown one, so equal sets show
  // that no position moved.
  const AllergenNames grown = names_of(allergen_names_text(d) + "からし\t推奨\r\n");
  ASSERT_EQ(grown.list.size(), d.list.size() + 1);
  const AllergenTable back = table_of(table, grown);
  EXPECT_TRUE(back.bad_lines.empty());
  for (const int food : {1, 2}) {
    EXPECT_EQ(back.of(food), t.of(food)) << food;
    EXPECT_EQ(allergen_line(grown, back.of(food)), allergen_line(d, t.of(food))) << food;
  }
}

// A plan's allergens are its rows' together, whatever dish a row stands in; a header row
// (no food) and a food without a line add none.
TEST(AllergenTable, APlansAllergensAreItsRowsTogether) {
  const AllergenNames d = allergen_default();
  const AllergenTable t = table_of("1 小麦 卵\r\n2 推定 卵 乳\r\n3 確認\r\n", d);
  const struct {
    std::vector<int> rows;
    std::string allergens;
  } cases[] = {
      {{}, ""},
      {{0, 3, 4}, ""},
      {{0, 1}, "小麦・卵"},
      {{0, 1, 3, -2, 2}, "小麦・卵・乳"},
  };
  // 卵 is in foods 1 and 2 but named once, as the sets are joined by bits. The row -2 adds nothing,
  // like a header row.
  for (const auto& c : cases) EXPECT_EQ(allergen_line(d, allergens_of(t, c.rows)), c.allergens) << c.rows.size();
}

TEST(AllergenNames, TheLabelLineWrapsBetweenNamesUnderTheFirst) {
  const AllergenNames d = allergen_default();
  const AllergenSet set = set_of(d, {"えび", "かに", "マカダミアナッツ", "卵"});
  // The label アレルゲン: takes 11 columns, five wide characters and a colon, so later lines start
  // under the first name.
  const std::string indent(11, ' ');
  const struct {
    size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {80, {"アレルゲン:えび・かに・卵・マカダミアナッツ"}},
      {43, {"アレルゲン:えび・かに・卵・マカダミアナッツ"}},
      {42, {"アレルゲン:えび・かに・卵・", indent + "マカダミアナッツ"}},
      {17, {"アレルゲン:えび・", indent + "かに・", indent + "卵・", indent + "マカダミアナッツ"}},
      {5, {"アレルゲン:えび・", indent + "かに・", indent + "卵・", indent + "マカダミアナッツ"}},
  };
  // The whole line is 11 + 6 + 6 + 4 + 16 = 43 columns, so it fits at 43 and breaks at 42. At 5
  // each line still holds one whole name: a name wider than the room runs over and is not cut.
  for (const auto& c : cases) EXPECT_EQ(allergen_label_lines(d, set, c.width), c.lines) << c.width;
  // An empty set gives no line at all, not a label with nothing after it.
  EXPECT_TRUE(allergen_label_lines(d, 0, 80).empty());
}

}  // namespace
