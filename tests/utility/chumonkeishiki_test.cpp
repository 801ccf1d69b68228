// The lines per printed page of the order sheets: CHUGYO.DAT and its setting screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/diskfull.h"
#include "tests/utility/sheet_kitchen.h"

namespace {

using pc::test::Keys;
using pc::test::TestHost;

// set_up plays the setting screen on the host's keys and is true when the screen returned before
// the keys ran out, so a case must also script the key that leaves it.
class LinesPerPage : public SheetKitchen {
 protected:
  static bool set_up(TestHost& host) {
    start(host);
    const pc::test::RunResult r = pc::test::run(chumonshokeishiki);
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }
  static std::string field() { return pc::test::screen_cells(40, 5, 3); }
};

// Only a value of 1 or more counts; anything else falls back to 30. Reading stops at the first
// character that is no digit, so "45x" gives 45, and after nine digits, so "123456789012" gives
// 123456789.
TEST_F(LinesPerPage, TheFileGivesTheLinesOrThirty) {
  const struct {
    std::string bytes;
    int gyo;
  } cases[] = {
      {"12\r\n", 12},  {"12", 12},   {" 7\r\n", 7},        {"1\r\n", 1},   {"", 30},
      {"\r\n", 30},    {"0\r\n", 30}, {"-5\r\n", 30},      {"abc\r\n", 30}, {"123456789012\r\n", 123456789},
      {"45x\r\n", 45}, {"99999999999\r\n", 999999999},
  };
  for (const auto& c : cases) {
    // Each text is read twice, from memory and from the file on disk, so the parser and the
    // function that opens CHUGYO.DAT must agree.
    pc::File f;
    ASSERT_TRUE(f.open_memory(c.bytes, "r"));
    EXPECT_EQ(read_chugyo(f), c.gyo) << c.bytes;
    put("CHUGYO.DAT", c.bytes);
    EXPECT_EQ(chumonshogyosu(), c.gyo) << c.bytes;
  }
  std::filesystem::remove(pc::host_path("data\\CHUGYO.DAT"));
  EXPECT_EQ(chumonshogyosu(), 30);
}

TEST_F(LinesPerPage, ReturnWritesTheValueAndEscNothing) {
  TestHost esc(Keys().text("12\033"));
  EXPECT_TRUE(set_up(esc));
  EXPECT_FALSE(exists("CHUGYO.DAT"));

  TestHost enter(Keys().text("12\r"));
  EXPECT_TRUE(set_up(enter));
  EXPECT_EQ(get("CHUGYO.DAT"), "12\r\n");

  // The current value is shown; Return alone writes it again, three digits end the field.
  TestHost again(Keys().text("\r"));
  EXPECT_TRUE(set_up(again));
  EXPECT_EQ(get("CHUGYO.DAT"), "12\r\n");
  TestHost full(Keys().text("456"));
  EXPECT_TRUE(set_up(full));
  EXPECT_EQ(get("CHUGYO.DAT"), "456\r\n");
  TestHost kept(Keys().text("7\033"));
  EXPECT_TRUE(set_up(kept));
  EXPECT_EQ(get("CHUGYO.DAT"), "456\r\n");
}

TEST_F(LinesPerPage, AValueBelowOneIsAskedAgain) {
  put("CHUGYO.DAT", "40\r\n");
  std::vector<std::string> fields;
  // Seven keys make seven waits, each recorded before its key is taken: fields[0] precedes the 0,
  // fields[2] follows "0\r" and fields[5] follows "-5\r".
  TestHost host(Keys().text("0\r-5\r8\r"));
  host.on_key_wait = [&] { fields.push_back(field()); };
  EXPECT_TRUE(set_up(host));
  EXPECT_EQ(get("CHUGYO.DAT"), "8\r\n");
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0], " 40");
  EXPECT_EQ(fields[2], " 40");  // asked again with the value it had
  EXPECT_EQ(fields[5], " 40");

  TestHost left(Keys().text("0\r\033"));
  EXPECT_TRUE(set_up(left));
  EXPECT_EQ(get("CHUGYO.DAT"), "8\r\n");
}

TEST_F(LinesPerPage, AFileThatCannotBeWrittenIsSaid) {
  put("CHUGYO.DAT", "40\r\n");
  TestHost host(Keys().text("12\r"));
  {
    // "12\r\n" needs four bytes, more than the limit of 2. The limit ends with the inner block,
    // and the old 40 must still be whole afterwards.
    const DiskFull full(2);
    EXPECT_TRUE(set_up(host));
  }
  EXPECT_TRUE(paused_on(host, u8"data\\CHUGYO.DATに書き込めません"));
  EXPECT_EQ(get("CHUGYO.DAT"), "40\r\n");
}

TEST_F(LinesPerPage, BelowOneThePrintoutHasThirtyLinesAPage) {
  // A stored 0 must reach the printout as thirty lines too, not only the reader tested above.
  thirty_lines();
  put("GYORETU.DAT", crlf({"0", "0"}));
  put("CHUGYO.DAT", "0\r\n");
  TestHost host(Keys().key(pc::Key::F3).text("1\033"));
  EXPECT_TRUE(show(0, host));
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(jobs()[0], expected("chumon30.prn"));
}

}  // namespace
