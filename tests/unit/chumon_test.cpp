/*
 * Fixes the byte layout of the order master, the loads and saves that work on it, and the order
 * quantity worked out from a record. The file tests build a master in which every record can be
 * told by its price, save through one function, and then compare raw bytes or load the record
 * back. The quantity tests use records built in memory and need no file. Some loads leave their
 * result in globals such as ch and misename, so what an earlier call left there matters.
 */
#include "common/chumon.h"

#include <gtest/gtest.h>

#include <string>

#include "common/uchiwake.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

class OrderMaster : public Kitchen {
 protected:
  static std::string record(const Chu& c) {
    uint8_t b[kChuSize];
    pack_chu(c, b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
  }
  // CHUMON.DAT of 2501 records, record n holding tanka = n.
  static void chumon_file() {
    std::string bytes;
    // Food numbers start at 1, so record n begins at byte 40 * (n - 1). A different tanka in each
    // record shows which one a load really reached.
    for (int n = 1; n <= kChumonRecords; ++n) {
      Chu c;
      c.tanka = static_cast<int16_t>(n);
      bytes += record(c);
    }
    put("CHUMON.DAT", bytes);
  }
};

TEST_F(OrderMaster, RecordsAreAddressedByFoodNumber) {
  pc::test::TestHost host;
  chumon_file();
  EXPECT_EQ(get("CHUMON.DAT").size(), 100040u);
  // 2501 is 0x09C5, stored low byte first. The last record begins at 2500 * 40 = 100,000 and tanka
  // lies 10 bytes into it.
  EXPECT_EQ(get("CHUMON.DAT").substr(100000 + 10, 2), std::string("\xC5\x09", 2));  // 2501 at byte 100,010
  EXPECT_EQ(ctanka(1), 1);
  EXPECT_EQ(ctanka(2501), 2501);
  EXPECT_EQ(ctanka(2502), 0);  // behind the end: an empty record, not the one read before
  EXPECT_EQ(ch.tanka, 0);
  EXPECT_EQ(ctanka(0), 0);
  EXPECT_EQ(ctanka(-3), 0);
}

TEST_F(OrderMaster, AFieldSaveChangesThatFieldOnly) {
  pc::test::TestHost host;
  chumon_file();
  std::string bytes = get("CHUMON.DAT");
  // Food 7 begins at byte 40 * 6 = 240. Reading the record into strings and packing it again could
  // lose the byte behind the NUL, so its survival shows that the save touches its own field alone.
  bytes.replace(40 * 6 + 16, 5, std::string("5.1\0x", 5));  // a keta with a byte after its NUL
  bytes.replace(40 * 6 + 30, 2, "yb");
  put("CHUMON.DAT", bytes);
  ASSERT_TRUE(chumon_tkansan_save(2.5f, 7));
  const std::string after = get("CHUMON.DAT");
  ASSERT_EQ(after.size(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i >= 40 * 6 + 12 && i < 40 * 6 + 16) continue;
    ASSERT_EQ(after[i], bytes[i]) << "byte " << i;
  }
  // 2.5f is 0x40200000, low byte first.
  EXPECT_EQ(after.substr(40 * 6 + 12, 4), std::string("\x00\x00\x20\x40", 4));
}

TEST_F(OrderMaster, AShopListSaveKeepsTheShopsItDoesNotName) {
  pc::test::TestHost host;
  chumon_file();
  const int stored[kMiseBango] = {3, 5, 9, 0, 0};
  ASSERT_TRUE(chumondatasave(stored, 100, 0, "5.1", "kg", 0, 0, 12));
  // A 0 leaves the stored shop in that place: 7 replaces 3, while 5 and 9 stay.
  const int first[kMiseBango] = {7, 0, 0, 0, 0};
  ASSERT_TRUE(chumon_mbango_save(first, 12));
  int shops[kMiseBango];
  chumon_mbango_load(shops, 12);
  EXPECT_EQ(std::vector<int>(shops, shops + 5), (std::vector<int>{7, 5, 9, 0, 0}));
  FixedStr<5> keta, tani;
  float k = -1;
  chumon_tani_load(k, keta, tani, 12);
  EXPECT_STREQ(keta.c_str(), "5.1");
  EXPECT_STREQ(tani.c_str(), "kg");
}

TEST_F(OrderMaster, SavesAreCheckedAndNeverCreateTheFile) {
  pc::test::TestHost host;
  const int shops[kMiseBango] = {1, 0, 0, 0, 0};
  // No master has been made in this test, so both saves must report failure instead of starting a
  // new file.
  EXPECT_FALSE(chumondatasave(shops, 1, 0, "", "", 0, 0, 1));
  EXPECT_FALSE(chumon_tanka_save(5, 1));
  EXPECT_FALSE(exists("CHUMON.DAT"));
  EXPECT_EQ(host.pauses, (std::vector<int>{2, 2}));  // each save says it
  EXPECT_TRUE(pc::test::screen_has(u8"data\\CHUMON.DATがありません"));
}

TEST(Middc, SplitsAtTheFirstComma) {
  EXPECT_EQ(middc("##.#kg,2.5", 1), "##.#kg");
  EXPECT_EQ(middc("##.#kg,2.5", 2), "2.5");
  EXPECT_EQ(middc(",rest", 1), "");
  EXPECT_EQ(middc(",rest", 2), "rest");
  // Without a comma the first character is treated as if it were one: part 1 is empty and part 2
  // starts at the second character.
  EXPECT_EQ(middc("abc", 1), "");
  EXPECT_EQ(middc("abc", 2), "bc");
  EXPECT_EQ(middc("", 2), "");
}

TEST_F(OrderMaster, ShopNamesArePaddedAndWrittenBackWhole) {
  pc::test::TestHost host;
  // misename is global, so names from an earlier test could otherwise pass for loaded ones.
  for (auto& m : misename) m.clear();
  put("MISENAME.dat", "八百屋\r\n" + std::string(19, 'a') + "店\r\n肉の山田\r\n");
  misenameload();
  // A name fills 20 bytes: 八百屋 takes 6 in Shift-JIS and 14 spaces follow. In the next name 店 would
  // need bytes 20 and 21, so it is dropped whole and a space takes its place.
  EXPECT_EQ(std::string(misename[0].c_str()), "八百屋" + std::string(14, ' '));
  EXPECT_EQ(std::string(misename[1].c_str()), std::string(19, 'a') + " ");  // never half of 店
  EXPECT_TRUE(misename[3].empty());
  ASSERT_TRUE(misenamesave());
  const std::string saved = get("MISENAME.dat");
  EXPECT_EQ(saved.substr(0, 22), "八百屋" + std::string(14, ' ') + "\r\n");
  // Three names of 20 bytes plus CR LF, then 47 empty lines: 66 + 94 = 160 bytes.
  EXPECT_EQ(saved.size(), 3u * 22 + 47u * 2);
}

Chu order_record(float tanikansan, const char* keta, const char* tani, int sflag) {
  Chu c;
  c.tanikansan = tanikansan;
  set_chu_text(c.keta, keta);
  set_chu_text(c.tani, tani);
  c.shohizeiflag = static_cast<int16_t>(sflag);
  return c;
}

TEST(OrderQuantity, ExamplesOfTheSheetsAndTheOneDayMenu) {
  const float servings_117 = 180 * 0.65f;  // 116.99999 in single precision
  // 50 g for 100 people with 10 % waste is 50 * 100 / 0.9 = 5555.6 g, rounded up to 5.6 kg. At 20
  // units to the kilogram that is 111.1, so 112. The record's flag picks the count, R for 1 and C
  // for 0: the one-day menu gives 50 * 107 / 0.9 = 5944.4 g, up to 6.0. Amounts already exact in
  // decimal, 0.3 and 117, must not be pushed up a step by float error.
  const struct {
    const char* name;
    float q;
    int R;
    float C;
    float h;
    Chu rec;
    double quantity;
  } cases[] = {
      {"kilograms for the head count", 50, 100, 0, 10, order_record(0, "", "", 1), 5.6},
      {"units of 50 g", 50, 100, 0, 10, order_record(20, "5.0", "", 1), 112},
      {"converted servings whole in decimal", 1000, 0, servings_117, 0, order_record(0, "5.0", "", 0), 117},
      {"one-day menu", 50, 110, 107, 10, order_record(1, "5.1", "kg", 0), 6.0},
      {"decimally exact", 300, 1, 1, 0, order_record(0, "", "", 1), 0.3},
      {"all waste", 50, 100, 100, 100, order_record(0, "", "", 1), 0},
      {"more than all waste", 50, 100, 100, 150, order_record(0, "", "", 1), 0},
      {"servings that are no number", 50, 0, std::numeric_limits<float>::quiet_NaN(), 0, order_record(0, "", "", 0),
       0},
      {"a format with flags is not used", 50, 100, 0, 10, order_record(0, " 5.2", "", 1), 5.6},
  };
  for (const auto& c : cases) EXPECT_NEAR(chumon_suryo(c.q, c.R, c.C, c.h, c.rec), c.quantity, 1e-9) << c.name;
  // Plain truncation would make this 116, yet 20.5 still drops to 20. Infinity gives 0.
  EXPECT_EQ(ninzu_whole(servings_117), 117);
  EXPECT_EQ(ninzu_whole(20.5f), 20);
  EXPECT_EQ(ninzu_whole(std::numeric_limits<float>::infinity()), 0);
}

TEST(OrderQuantity, PrintedWithTheRecordsFormatAndUnit) {
  EXPECT_EQ(chumon_suryo_text(5.6, order_record(0, "5.1", "kg", 0), "%7.1lf"), "  5.6kg");
  // Without a usable keta the caller's format applies and the unit is left out; "%n" on the next
  // line is refused the same way.
  EXPECT_EQ(chumon_suryo_text(5.6, order_record(0, "", "kg", 0), "%7.1lf"), "    5.6");
  EXPECT_EQ(chumon_suryo_text(5.6, order_record(0, "%n", "%s", 0), "%7.1lf"), "    5.6");
  EXPECT_EQ(chumon_suryo_text(12, order_record(0, "3.0", "%s%n", 0), "%7.1lf"), " 12%s%n");  // the unit is text
}

}  // namespace
