/*
 * Checks the round trip between a Shift-JIS file and the UTF-8 copy an editor works on.
 * genpon_yomu splits the bytes into lines that remember their own ends, henshu_text makes the copy
 * from them, and kakimodosu joins the edited copy with the original so that untouched lines get
 * their old bytes back. A refusal is reported through an Ichi, whose line and character both count
 * from 1. The pairing of edited lines with original ones, onaji_gyou, is also tested by itself.
 */
#include "se3/gyou.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testhost.h"

namespace {

using pc::test::u8;

// For input that must be readable: a refusal is recorded as a test failure, but the caller still
// goes on with whatever g holds.
Genpon read(const std::string& bytes) {
  Genpon g;
  Ichi bad;
  EXPECT_TRUE(genpon_yomu(bytes, g, bad)) << bytes;
  return g;
}

TEST(Genpon, LinesKeepTheirOwnLineEnds) {
  // Of "c\r\r\n" just the last CR belongs to the line end, so the content is "c\r". The two
  // closing Ctrl-Z go to eof and are not part of "last".
  const Genpon g = read("a\r\nb\n\r\nc\r\r\nlast\x1a\x1a");
  ASSERT_EQ(g.gyou.size(), 5u);
  const struct {
    const char* naiyou;
    const char* kaigyo;
  } want[] = {{"a", "\r\n"}, {"b", "\n"}, {"", "\r\n"}, {"c\r", "\r\n"}, {"last", ""}};
  for (size_t i = 0; i < g.gyou.size(); ++i) {
    EXPECT_EQ(g.gyou[i].naiyou, want[i].naiyou) << i;
    EXPECT_EQ(g.gyou[i].kaigyo, want[i].kaigyo) << i;
  }
  EXPECT_EQ(g.eof, "\x1a\x1a");
  EXPECT_EQ(henshu_text(g), "a\nb\n\nc\r\nlast");
  EXPECT_EQ(henshu_text(read("\xED\x40\x1a x\x1a")), u8(u8"纊\x1a x"));  // only the end's Ctrl-Z are kept out
}

// The position counts characters, not bytes: in the second case 93 FA and 96 7B are two
// characters, so A0 is character 3 although it is the fifth byte of its line. For a two-byte code
// that is refused, the code reported is its lead byte, as 0x85 for 85 40.
TEST(Genpon, TheFirstByteThatIsNotShiftJisIsPlacedByLineAndCharacter) {
  const struct {
    std::string bytes;
    Ichi at;
  } cases[] = {
      {"\x80", {1, 1, 0x80}},  // no character at all
      {"ok\r\n\x93\xfa\x96\x7b\xA0", {2, 3, 0xA0}},
      {"\xB1\xB2\xFD", {1, 3, 0xFD}},   // half-width katakana are one byte each
      {"a\n\n\x93\r\n", {3, 1, 0x93}},  // a lead byte before the line end
      {"ab\x81\x1a", {1, 3, 0x81}},     // before the Ctrl-Z that ends the file
      {"x\r\n\x85\x40", {2, 1, 0x85}},  // a code the table lacks
  };
  for (const auto& c : cases) {
    Genpon g;
    Ichi bad;
    ASSERT_FALSE(genpon_yomu(c.bytes, g, bad)) << c.bytes;
    EXPECT_EQ(bad.gyo, c.at.gyo) << c.bytes;
    EXPECT_EQ(bad.keta, c.at.keta) << c.bytes;
    EXPECT_EQ(bad.code, c.at.code) << c.bytes;
  }
}

std::string written(const std::string& original, const std::string& edited) {
  std::string bytes;
  Ichi bad;
  EXPECT_TRUE(kakimodosu(read(original), edited, bytes, bad)) << bad.gyo << ":" << bad.keta;
  return bytes;
}

TEST(Kakimodoshi, TheEditorsCopyUnchangedGivesTheFileByteForByte) {
  // Several characters here have two Shift-JIS codes, so converting the copy back could not tell
  // which one the file had; the original bytes must be reused. The last string gives its length,
  // 7, because it contains a NUL that would otherwise end it.
  const std::string originals[] = {
      "",
      "\x1a",
      "a",
      "a\r\n",
      "a\n",
      "\r\n\r\n",
      "a\r\r\n",
      "a\nb\r\nc",
      "\xED\x40\r\n\xFA\x5C\r\n\x87\x90\n\x81\xE0",  // both codes of U+7E8A and of U+2252
      std::string("x\0y\r\n\x1a\x1a", 7),
  };
  for (const std::string& original : originals) {
    const Genpon g = read(original);
    const std::string copy = henshu_text(g);
    EXPECT_EQ(written(original, copy), original) << original;
    EXPECT_EQ(written(original, "\xEF\xBB\xBF" + copy), original) << "with a byte-order mark: " << original;
  }
}

// Changed and inserted lines end in CR LF even among LF lines, while matched lines keep their own
// ends. Whether the last line has an end follows the original, not the editor: "a\r\nb" edited to
// "a\nb\nc\n" gives "a\r\nb\r\nc", with b gaining an end and c losing its own. An empty original
// has no such habit to keep, so its new last line is ended. A closing Ctrl-Z stays at the very
// end, even when no line is left.
TEST(Kakimodoshi, ChangedLinesAreConvertedAndTheRestKeepTheirBytes) {
  const struct {
    const char* name;
    std::string original;
    std::string edited;
    std::string bytes;
  } cases[] = {
      {"a changed line", "a\r\n\xED\x40\r\nb\r\n", u8(u8"A\n纊\nb\n"), "A\r\n\xED\x40\r\nb\r\n"},
      {"an inserted line", "\xED\x40\r\n\x87\x90x\n", u8(u8"new\n纊\n≒x\n"), "new\r\n\xED\x40\r\n\x87\x90x\n"},
      {"a deleted line", "a\r\n\xED\x40\r\nb\r\n", u8(u8"a\n纊\n"), "a\r\n\xED\x40\r\n"},
      {"a new line ends CR LF beside LF lines", "a\nb\n", "a\nB\n", "a\nB\r\n"},
      {"the wave dash of other systems", "", u8(u8"\u301C\n"), "\x81\x60\r\n"},
      {"a new file", "", "x\ny", "x\r\ny\r\n"},
      {"an empty line", "", "\n", "\r\n"},
      {"all lines deleted", "a\r\n\x1a", "", "\x1a"},
      {"a line after one without a line end", "a\r\nb", "a\nb\nc\n", "a\r\nb\r\nc"},
      {"the unended last line deleted", "a\r\nb", "a\n", "a"},
      {"an edited unended last line", "a\r\nb\x1a", "a\nB\n", "a\r\nB\x1a"},
      {"a line that kept its CR", "x\r\r\n", "x\r\ny\n", "x\r\r\ny\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.original, c.edited), c.bytes) << c.name;
}

// Here the code is a Unicode code point, not a byte, and 0 stands for bytes that are no UTF-8. In
// "日本café" the é is character 6. A leading byte-order mark is skipped without being counted, so a
// second one is reported at character 1.
TEST(Kakimodoshi, ACharacterShiftJisCannotHoldIsPlacedNotReplaced) {
  const struct {
    std::string edited;
    Ichi at;
  } cases[] = {
      {u8(u8"ok\n日本caf\u00e9\n"), {2, 6, 0xE9}},
      {u8(u8"a\U0001F600"), {1, 2, 0x1F600}},
      {"ok\nab\xFF", {2, 3, 0}},                     // no UTF-8
      {"\xEF\xBB\xBF\xEF\xBB\xBF", {1, 1, 0xFEFF}},  // only the first mark is the editor's
  };
  for (const auto& c : cases) {
    std::string bytes;
    Ichi bad;
    ASSERT_FALSE(kakimodosu(read("ok\r\n"), c.edited, bytes, bad)) << c.edited;
    EXPECT_EQ(bad.gyo, c.at.gyo) << c.edited;
    EXPECT_EQ(bad.keta, c.at.keta) << c.edited;
    EXPECT_EQ(bad.code, c.at.code) << c.edited;
  }
}

std::vector<std::string_view> views(const std::vector<std::string>& lines) {
  // The views point into the strings of lines, which must therefore outlive the result.
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

// Matches by line number: each edited line's original, or -1.
std::vector<long> matched(const std::vector<std::string>& original, const std::vector<std::string>& edited) {
  std::vector<long> out;
  for (size_t m : onaji_gyou(views(original), views(edited))) out.push_back(m == kShinki ? -1 : static_cast<long>(m));
  return out;
}

// Matches run strictly upwards through the original, so a moved line cannot always keep its
// partner: with {"c", "a", "b"}, matching c would cost both a and b, so c counts as new.
TEST(OnajiGyou, ALongestCommonSubsequenceKeepsLinesAroundInsertsAndDeletes) {
  EXPECT_EQ(matched({"a", "b", "c", "d"}, {"a", "x", "b", "d", "e"}), (std::vector<long>{0, -1, 1, 3, -1}));
  EXPECT_EQ(matched({"", "x", "", "y", ""}, {"", "", "y", ""}), (std::vector<long>{0, 2, 3, 4}));
  EXPECT_EQ(matched({"a", "b", "c"}, {"c", "a", "b"}), (std::vector<long>{-1, 0, 1}));  // a line moved up
  EXPECT_EQ(matched({}, {"a"}), (std::vector<long>{-1}));
  EXPECT_EQ(matched({"a"}, {}), (std::vector<long>{}));
}

// Too many lines for the table: equal lines are matched in order, quickly.
TEST(OnajiGyou, AHugeMiddleIsMatchedInOrder) {
  std::vector<std::string> original;
  for (int i = 0; i < 30000; ++i) original.push_back("line " + std::to_string(i));
  std::vector<std::string> edited = original;
  edited[1] = "changed";
  edited.insert(edited.begin() + 15000, "inserted");
  edited[29000] = "changed too";
  // The product is 29998 * 29999, about 900 million. If kDpCells is ever raised past that, this
  // stops the test rather than letting it pass without the size it is meant for.
  ASSERT_GT((original.size() - 2) * (edited.size() - 2), kDpCells);
  const std::vector<long> m = matched(original, edited);
  long kept = 0;
  for (size_t j = 0; j < m.size(); ++j) {
    if (m[j] < 0) continue;
    ++kept;
    EXPECT_EQ(original[static_cast<size_t>(m[j])], edited[j]) << j;
  }
  // The edited text has 30001 lines, and three have no original: two changed and one inserted.
  EXPECT_EQ(kept, 30000 - 2);
}

}  // namespace
