// Suggestions for binding a kitchen's own food: names compared as a user reads them.
#include "seibunhyo/teian.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "platform/testhost.h"

namespace {

using pc::test::u8;

std::string sjis(std::u8string_view utf8) { return pc::utf8_to_sjis(u8(utf8)); }

TEST(FoldedName, ReadsEveryWidthAndKanaAlike) {
  // A half-width kana and its voicing mark are two characters but must fold into one, as ｶﾞ does
  // into が. Blanks and the kind of bracket must not matter either.
  const struct {
    const char8_t* a;
    const char8_t* b;
  } same[] = {
      {u8"ｱﾏﾗﾝｻｽ玄穀", u8"アマランサス　玄穀"},
      {u8"ｶﾞｰﾘｯｸﾊﾟｳﾀﾞｰ", u8"がーりっくぱうだー"},
      {u8"ｳﾞｨｼｿﾜｰｽﾞ", u8"ヴぃしそわーず"},
      {u8"ﾁｰｽﾞ(ﾌﾟﾛｾｽ)", u8"チーズ　［プロセス］"},
      {u8"ＣＯ２", u8"CO2"},
  };
  for (const auto& s : same) EXPECT_EQ(folded_name(sjis(s.a)), folded_name(sjis(s.b))) << u8(s.a);
  // Folding must not go so far as to drop the voicing: パ and バ stay different.
  EXPECT_NE(folded_name(sjis(u8"ﾊﾟﾝ")), folded_name(sjis(u8"バン")));
  EXPECT_EQ(folded_name(sjis(u8"ﾞｱ")).size(), 2u) << "a mark with nothing to voice stays";
}

// Only the number and the name are filled in; the suggestions tested here need no values.
TableFood food(const char* bango, std::u8string_view name) {
  TableFood f;
  f.bango = bango;
  f.name = sjis(name);
  return f;
}

TEST(Suggestions, TheClosestThreeFirstAndTheLowerNumberAmongEquals) {
  // Listed out of number order on purpose: 人参 shares nothing with any name, and 01001 must still
  // come before 01167, which stands first here.
  const std::vector<TableFood> foods = {food("01167", u8"キヌア　玄穀"), food("01001", u8"アマランサス　玄穀"),
                                        food("06212", u8"にんじん　根　皮つき　生"), food("01002", u8"あわ　精白粒"),
                                        food("01003", u8"あわ　あわもち")};
  const Suggestions s(foods);
  const auto best = s.closest(sjis(u8"ｱﾏﾗﾝｻｽ"));
  // Three are returned even when fewer names resemble the one asked for.
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0]->bango, "01001");
  EXPECT_EQ(s.closest(sjis(u8"人参"))[0]->bango, "01001") << "nothing shared: by number";
  EXPECT_EQ(s.closest(sjis(u8"ﾆﾝｼﾞﾝ"))[0]->bango, "06212");
  EXPECT_EQ(Suggestions({}).closest(sjis(u8"米")).size(), 0u);
}

}  // namespace
