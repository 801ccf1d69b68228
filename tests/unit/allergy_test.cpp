// ALLERGY.DAT, the diners who must avoid allergens, as the file's lines give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/allergy.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "platform/testhost.h"

namespace {

using pc::test::u8;

// Turns the UTF-8 literal into Shift-JIS and parses it from memory, so the rows go through the
// same reader as a file on disk would. bytes is declared before f, so it outlives it.
Diners read(const std::u8string& utf8, const AllergenNames& names) {
  const std::string bytes = pc::utf8_to_sjis(u8(utf8));
  pc::File f;
  EXPECT_TRUE(f.open_memory(bytes, "r"));
  return read_diners(f, names);
}

TEST(Diners, ALineIsANameACategoryTheAllergensAndTheWayOfServing) {
  const AllergenNames d = allergen_default();
  const Diners diners = read(u8"; 対象者\r\n"
                             u8"A-01\t小学生\t卵・乳\t除去\r\n"
                             u8"  山田花子 教職員 えび かに 代替 ; 甲殻類\r\n"
                             u8"B-02 小学生 そば 弁当持参\r\n"
                             u8"C-03 小学生 卵\r\n"
                             u8"D-04 小学生 卵 ぎゅうにゅう 除去\r\n"
                             u8"E-05 小学生 - 除去\r\n"
                             u8"F-06 小学生 卵 食べない\r\n",
                             d);
  EXPECT_EQ(diners.bad_lines, (std::vector<int>{5, 6, 8}));
  // Has to stop the test on a mismatch, because the loop below indexes want by the list's size.
  ASSERT_EQ(diners.list.size(), 5u);
  const struct {
    const char8_t* name;
    const char8_t* category;
    const char8_t* avoids;
    Serving serving;
  } want[] = {
      {u8"A-01", u8"小学生", u8"卵・乳", Serving::Jokyo},
      {u8"山田花子", u8"教職員", u8"えび・かに", Serving::Daitai},
      {u8"B-02", u8"小学生", u8"そば", Serving::Bento},
      {u8"D-04", u8"小学生", u8"卵", Serving::Jokyo},
      {u8"E-05", u8"小学生", u8"", Serving::Jokyo},
  };
  for (size_t k = 0; k < diners.list.size(); ++k) {
    const Diner& got = diners.list[k];
    EXPECT_EQ(pc::sjis_to_utf8(got.name), u8(want[k].name)) << k;
    EXPECT_EQ(pc::sjis_to_utf8(got.category), u8(want[k].category)) << k;
    // allergen_line joins with ・ whatever separated the words in the input, and a lone "-" comes
    // out as an empty string.
    EXPECT_EQ(pc::sjis_to_utf8(allergen_line(d, got.avoids)), u8(want[k].avoids)) << k;
    EXPECT_EQ(got.serving, want[k].serving) << k;
  }
  // The text written from the diners must read back without bad lines, even though the first input
  // had three.
  const std::string text = diners_text(diners, d);
  pc::File again;
  ASSERT_TRUE(again.open_memory(text, "r"));
  const Diners back = read_diners(again, d);
  EXPECT_TRUE(back.bad_lines.empty());
  ASSERT_EQ(back.list.size(), diners.list.size());
  for (size_t k = 0; k < back.list.size(); ++k) {
    EXPECT_EQ(back.list[k].name, diners.list[k].name);
    EXPECT_EQ(back.list[k].avoids, diners.list[k].avoids);
    EXPECT_EQ(back.list[k].serving, diners.list[k].serving);
  }
}

}  // namespace
