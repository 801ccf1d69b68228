// The order sheet's printout: print.tmp in its fixed columns, the ruled pages with their
// subtotals and the total, and the printouts that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/support/diskfull.h"
#include "tests/utility/sheet_kitchen.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::TestHost;
using pc::test::u8;

// Two ways lead to a job here: show() plays keys on the order sheet, which writes print.tmp and
// prints it, while printed_from() runs klprint() alone on a print.tmp that is already there.
class Printout : public SheetKitchen {
 protected:
  static std::string sjis(std::u8string_view text) { return pc::utf8_to_sjis(u8(text)); }
  // A wrong number of jobs fails the test, but an empty string comes back when there is none, so
  // that the caller's comparisons still run.
  static std::string only_job() {
    const std::vector<std::string> found = jobs();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? std::string() : found[0];
  }
  static std::string printed_from(const std::string& origin) {
    // Without this the job of an earlier call would be counted too, and only_job() would fail on
    // the second origin.
    std::filesystem::remove_all(pc::kPrintFolder);
    put("GYORETU.DAT", origin);
    TestHost host;
    start(host);
    EXPECT_FALSE(pc::test::run([] { klprint("print.tmp"); }).dry);
    return only_job();
  }
  // This note closes a page; the paging test cuts the full job behind it to get the first page.
  static std::string note() { return sjis(u8"※朝の分は前日の夕の分と一緒に納入下さい\r\n"); }
};

TEST_F(Printout, ThirtyLinesAPagePrintAPageAndAskForTheNext) {
  thirty_lines();
  put("GYORETU.DAT", crlf({"0", "0"}));
  // F3 prints, 1 answers yes to the question about the next page, and Esc leaves the sheet.
  TestHost yes(Keys().key(Key::F3).text("1\033"));
  EXPECT_TRUE(show(0, yes));
  EXPECT_EQ(get_host("print.tmp"), expected("chumon30.tmp"));
  const std::string full = expected("chumon30.prn");
  EXPECT_EQ(only_job(), full);
  EXPECT_NE(screens[1].find(u8(u8"次ﾍﾟｰｼﾞ印刷しますか")), std::string::npos);
  EXPECT_NE(full.find("\033U0008" + std::string(3, '\0') + "209625\t"), std::string::npos);  // the 30 prices

  std::filesystem::remove_all(pc::kPrintFolder);
  TestHost no(Keys().key(Key::F3).text("2\033"));
  EXPECT_TRUE(show(0, no));
  const std::string first_page = only_job();
  // Answering 2 must give exactly the first page of the full job, up to and including the note,
  // and so without the total checked next.
  EXPECT_EQ(first_page, full.substr(0, full.find(note()) + note().size()));
  EXPECT_EQ(first_page.find(sjis(u8"合　　　計")), std::string::npos);
}

TEST_F(Printout, RepeatedDatesAndMealsAreLeftOutAndALineWithoutPriceBlanksTheSums) {
  // The first three orders share the date 201 and two of them also the meal H; the fourth has the
  // same meal on a new date. That gives one repeated meal and two repeated dates to leave out.
  sheet(0, {order('A', 201, kKome, 80, 50), order('H', 201, kButa, 60, 50), order('H', 201, kKyabetsu, 50, 0, 50.0f),
            order('H', 202, kTamago, 50, 50)});
  put("CHUGYO.DAT", crlf({"2"}));
  TestHost host(Keys().key(Key::F3).text("11\033"));
  EXPECT_TRUE(show(0, host));
  EXPECT_EQ(get_host("print.tmp"), expected("chumon_shokei.tmp"));
  EXPECT_EQ(only_job(), expected("chumon_shokei.prn"));
}

TEST_F(Printout, AnEmptySheetPrintsTheHeaderAndNoughts) {
  sheet(0, {});
  put("GYORETU.DAT", crlf({"0", "0"}));
  // With no lines there is no next page to ask about, so Esc directly after F3 must be enough to
  // leave.
  TestHost host(Keys().key(Key::F3).text("\033"));
  EXPECT_TRUE(show(0, host));
  EXPECT_EQ(only_job(), expected("chumon_kara.prn"));
}

TEST_F(Printout, TabStopsStandAtTheColumnsFromTheOriginColumn) {
  // A stored print.tmp takes the sheet out of the test: the differences below come from the origin
  // alone.
  put_host("print.tmp", expected("chumon_shokei.tmp"));
  put("CHUGYO.DAT", crlf({"100"}));
  const std::string at_zero = printed_from(crlf({"0", "0"}));
  // The 41 bytes are ESC H (2), ESC T15 (4), ESC ( (2), eight stops of three digits with seven
  // commas (31), the full stop and the CR.
  EXPECT_EQ(at_zero.substr(0, 41), "\033H\033T15\033(004,007,010,040,048,053,060,065.\r");
  EXPECT_EQ(printed_from(crlf({"0", "-3"})), at_zero);  // a negative column counts as 0
  const std::string at_two = printed_from(crlf({"0", "2"}));
  // Each stop moves by the origin column: 004 becomes 006 and 065 becomes 067.
  EXPECT_EQ(at_two.substr(0, 41), "\033H\033T15\033(006,009,012,042,050,055,062,067.\r");
  EXPECT_EQ(at_two.substr(41, 4), "  " + sjis(u8"納"));  // no start rows, then the title
}

TEST_F(Printout, WithoutTheFileNoJobIsStarted) {
  TestHost host;
  start(host);
  EXPECT_FALSE(pc::test::run([] { klprint("print.tmp"); }).dry);
  EXPECT_TRUE(paused_on(host, u8"print.tmpがなくて印刷できません"));
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  // The print folder is made with the first job, so its absence shows that none was begun.
  EXPECT_FALSE(std::filesystem::exists(pc::kPrintFolder));
}

TEST_F(Printout, APrintTmpNotWrittenWholePrintsNothing) {
  sheet(0, {order('H', 215, kKome, 80, 50)});
  for (const bool disk_full : {true, false}) {
    std::filesystem::remove_all("print.tmp");
    if (disk_full) {
      put_host("print.tmp", "old sheet\r\n");
    } else {
      // A folder in the file's place is the other way to make the write fail, without a full disk.
      std::filesystem::create_directory("print.tmp");
    }
    TestHost host(Keys().key(Key::F3).text("\033"));
    {
      std::optional<DiskFull> full;
      if (disk_full) full.emplace(100);
      // The failure is said and the sheet goes on; the Esc in the script is what leaves it.
      EXPECT_TRUE(show(0, host)) << disk_full;
    }
    EXPECT_TRUE(paused_on(host, u8"print.tmpに書き込めません")) << disk_full;
    EXPECT_TRUE(jobs().empty()) << disk_full;
    if (disk_full) {
      EXPECT_EQ(get_host("print.tmp"), "old sheet\r\n");
    }
  }
}

TEST_F(Printout, AValueWiderThanItsColumnIsRefusedNamingItsLine) {
  const struct {
    const char* name;
    Chumon line;
    int kome_tanka;
    const char8_t* message;  // empty: printed
  } cases[] = {
      {"quantity of 8 characters", order('H', 215, kTamanegi, 2000000, 100), 400,
       u8"2行目(たまねぎ)の注文量が7文字をこえるので印刷できません"},
      {"unit price of 5 digits", order('H', 215, kKome, 80, 50), 12000,
       u8"1行目(精白米)の単価が4桁をこえるので印刷できません"},
      {"price of a million yen", order('H', 215, kButa, 19998, 50), 400,
       u8"2行目(豚もも肉)の価格が6桁をこえるので印刷できません"},
      {"price of 999960 yen", order('H', 215, kButa, 16666, 50), 400, u8""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(pc::kPrintFolder);
    put_host("print.tmp", "old sheet\r\n");
    // Writes the order master afresh in each round, so the price changed for one case does not
    // reach the next.
    five_foods();
    Chu kome = chu(c.kome_tanka, 1, "5.1", "kg", 1);
    std::string master = get("CHUMON.DAT");
    // The record of kKome is the first in CHUMON.DAT. It is replaced by one of the same size, so
    // the records behind it keep their places.
    master.replace(0, kChuSize, chu_bytes(kome));
    put("CHUMON.DAT", master);
    sheet(0, {order('H', 215, kKome, 80, 50), c.line});
    TestHost host(Keys().key(Key::F3).text("\033"));
    EXPECT_TRUE(show(0, host)) << c.name;
    if (std::u8string_view(c.message).empty()) {
      // The highest case that still fits: 16666 * 50 g = 833.3 kg, at 1200 yen 999960, six digits.
      // With 19998 it would be 999.9 kg and 1199880 yen, seven digits.
      EXPECT_NE(get_host("print.tmp").find(sjis(u8"豚もも肉") + std::string(22, ' ') + "833.3kg 1200 999960     \r\n"),
                std::string::npos);
      EXPECT_EQ(jobs().size(), 1u) << c.name;
      continue;
    }
    EXPECT_TRUE(paused_on(host, c.message)) << c.name;
    EXPECT_EQ(host.pauses, std::vector<int>{2}) << c.name;
    EXPECT_TRUE(jobs().empty()) << c.name;
    // The widths are checked before print.tmp is replaced, so a refusal leaves the old sheet as it
    // was.
    EXPECT_EQ(get_host("print.tmp"), "old sheet\r\n") << c.name;
  }
}

TEST_F(Printout, TheQuantityFillsItsSevenColumnsWithItsUnit) {
  const struct {
    const char* keta;
    const char* tani;  // Shift-JIS, at most the field's 5 bytes
    float chumonryo;
    const char8_t* text;
  } cases[] = {
      {"5.1", "kg", 5.6f, u8"  5.6kg"},
      {"", "kg", 5.6f, u8"    5.6"},       // no format: the default, no unit
      {"2.0", "\x8c\xc2", 12, u8"   12個"},  // the converted "##個" is narrower
      {"3.0", "\xb9\xb0\xbd", 6, u8"   6ｹｰｽ"},
      {"5.1x", "kg", 5.6f, u8"    5.6"},  // a bad format prints as the default one
      {"-5.1", "kg", 5.6f, u8"    5.6"},  // no flags in an order format
      {"123", "kg", 5.6f, u8"    5.6"},
      {"5.1", "%d", 5.6f, u8"  5.6%d"},  // the unit is text
      {"3.0", "\x8c\xc2\x8c\xc2\x8c", 6, u8"  6個個"},  // cut to 4 bytes, on a character
      {"", "", 123456.7f, u8"123456.7"},  // wider than its column
  };
  for (const auto& c : cases) {
    ChumonGyo g;
    set_chu_text(g.rec.keta, c.keta);
    // A unit of five bytes fills the field and leaves no room for a NUL, so the field is zeroed
    // and exactly the unit's bytes are copied; a string copy would write one byte too many.
    std::memset(g.rec.tani, 0, sizeof g.rec.tani);
    std::memcpy(g.rec.tani, c.tani, std::strlen(c.tani));
    g.chumonryo = c.chumonryo;
    // Widths count in Shift-JIS bytes: "   12個" is 3 + 2 + 2 = 7, and "   6ｹｰｽ" is 3 + 1 + 3 = 7,
    // as half-width kana take one byte each.
    EXPECT_EQ(pc::sjis_to_utf8(chumonryo_text(g)), u8(c.text)) << c.keta;
  }
}

}  // namespace
