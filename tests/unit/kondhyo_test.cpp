// KONDHYO.DAT, the kitchen's name and the notes under its monthly menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kondhyo.h"
#include "platform/dosfile.h"

namespace {

Kondhyo read(const std::string& bytes) {
  pc::File f;
  // EXPECT and not ASSERT: ASSERT leaves with a bare return, which a function that returns a value
  // can't hold.
  EXPECT_TRUE(f.open_memory(bytes, "r"));
  return read_kondhyo(f);
}

// Blank lines, also those of spaces alone, go only when no note follows; between notes they stay
// as empty ones. The control-code case gives its length, 18 bytes at two a character, since the
// NUL inside it would otherwise end the literal.
TEST(Kondhyo, TheFirstLineIsTheNameAndTheOthersTheNotes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    std::vector<std::string> notes;
  } cases[] = {
      {"empty", "", "", {}},
      {"a name alone", "みどり学園\r\n", "みどり学園", {}},
      {"notes", "みどり学園\r\n牛乳は毎日つきます。\r\n献立は変わることがあります。\r\n", "みどり学園",
       {"牛乳は毎日つきます。", "献立は変わることがあります。"}},
      {"no name but a note", "\r\nお知らせ\r\n", "", {"お知らせ"}},
      {"blank lines after the notes", "名\r\nお知らせ\r\n\r\n   \r\n", "名", {"お知らせ"}},
      {"a blank line between notes", "名\r\n一\r\n\r\n二\r\n", "名", {"一", "", "二"}},
      {"no last line end", "名\r\nお知らせ", "名", {"お知らせ"}},
      {"control codes", std::string("名\t前\r\nお\0知らせ\r\n", 18), "名 前", {"お 知らせ"}},
      {"more notes than the page's room", "名\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", "名",
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    const Kondhyo k = read(c.bytes);
    EXPECT_EQ(k.name, c.name) << c.what;
    EXPECT_EQ(k.notes, c.notes) << c.what;
  }
}

TEST(Kondhyo, ALongLineIsCutOnACharacterAndTheFileReadsBackAsWritten) {
  // With one byte left before kKondhyoLine, a cut by bytes alone would split あ.
  const std::string long_note(kKondhyoLine - 1, 'a');
  const Kondhyo cut = read("名\r\n" + long_note + "あいう\r\n");
  ASSERT_EQ(cut.notes.size(), 1u);
  EXPECT_EQ(cut.notes[0], long_note) << "the double-byte character that does not fit is left out whole";
  // The empty note stands in the middle on purpose: reading drops blank lines at the end, so as
  // the last note it would not come back.
  const Kondhyo k{"みどり学園", {"牛乳は毎日つきます。", "", "アレルギーのある方はご相談ください。"}};
  EXPECT_EQ(kondhyo_text(k), "みどり学園\r\n牛乳は毎日つきます。\r\n\r\nアレルギーのある方はご相談ください。\r\n");
  const Kondhyo back = read(kondhyo_text(k));
  EXPECT_EQ(back.name, k.name);
  EXPECT_EQ(back.notes, k.notes);
  const Kondhyo d = kondhyo_default();
  EXPECT_EQ(d.name, "");
  EXPECT_EQ(d.notes, std::vector<std::string>{"献立は都合により変更することがあります。"});
}

}  // namespace
