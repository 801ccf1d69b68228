/*
 * Checks how midd cuts columns out of a name table line, how a format column such as 6.1 sets the
 * decimals and a printf format, and that KetaText appends the bytes snprintf prints for that
 * format. The tests behind the second block of includes write a name table and load it into shared
 * arrays such as kname, sketa and exsonmo, so mname has to come before the loader.
 */
#include "common/eiyoso.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Columns count from 1. One blank ends a column, but a blank in its first place belongs to it, so
// 02 is still column 3 after two blanks. With lim 0 column 1 comes back whole, while column 2
// comes back empty.
TEST(Midd, TakesBlankSeparatedColumns) {
  struct Case {
    const char* line;
    int x, lim;
    const char* column;
  } cases[] = {
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 1, 0, "ｴﾈﾙｷﾞｰ"},
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 2, 9, "5.0"},
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 3, 2, "01"},
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 4, 1, "Y"},
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 5, 10, "100"},
      {"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", 6, 10, ""},       // fewer columns
      {"A  6.1 02", 2, 9, " 6.1"},              // two blanks: the column starts with a blank
      {"A  6.1 02", 3, 2, "02"},
      {"name 12345678901 x", 2, 9, "123456789"},  // cut at lim
      {"name only\r\n", 2, 9, "only"},          // the line end is not part of a column
      {"noblank\n", 1, 0, "noblank"},
      {"", 1, 0, ""},
      {"a b", 2, 0, ""},
      {"trailing ", 2, 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(midd(c.line, c.x, c.lim), c.column) << c.line << " column " << c.x;
  const FixedStr<3> missing = midd("name 5.1", 3, 2);  // a column that is not there copies nothing
  EXPECT_TRUE(missing.empty());
}

// The digits behind the point are the number of decimals. Without a point the answer is 1 and not
// 0, so "5" and "5.0" round differently.
TEST(Shosubucal, CountsTheDecimalsOfAFormatText) {
  struct Case {
    const char* ket;
    int decimals;
  } cases[] = {{"6.1", 1}, {"7.2", 2}, {"5.0", 0}, {"5", 1}, {".2", 1}, {"8.3", 3}, {"", 1}};
  for (const Case& c : cases) EXPECT_EQ(shosubucal(c.ket), c.decimals) << c.ket;
}

// sb is the number of decimals kept: for 1 and 2.01, 20.1 tenths go up to 21, which gives 2.1. An
// sb of -1 acts as 0, so 1.5 becomes 2 and not 10. The tolerance of 1e-9 asks for a double result,
// as 2.1 held in a float is already about 1e-7 off.
TEST(Kiriage, RoundsUpTowardPlusInfinity) {
  struct Case {
    int sb;
    float src;
    double result;
  } cases[] = {
      {0, 2.1f, 3.0}, {1, 2.01f, 2.1}, {2, 2.001f, 2.01}, {1, -0.15f, -0.1}, {0, 2.0f, 2.0},
      {3, 0.0004f, 0.001}, {4, 1.23451f, 1.2346}, {-1, 1.5f, 2.0}, {0, -1.5f, -1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(kiriage(c.sb, c.src), c.result, 1e-9) << c.sb << " " << c.src;
}

TEST(Xkuriage, RoundsUpByTheFormatText) {
  EXPECT_NEAR(xkuriage("", 2.01f), 2.1, 1e-9);
  EXPECT_NEAR(xkuriage("6.2", 2.001f), 2.01, 1e-9);
  EXPECT_NEAR(xkuriage("5.0", 2.0f), 2.0, 1e-9);
  EXPECT_NEAR(xkuriage("5", 1.01f), 1.1, 1e-9);  // no point: one decimal
  EXPECT_NEAR(kirisute(2.9f), 2.0, 1e-9);
}

// The result is a printf format that is given one double, so a text with a conversion of its own
// must fall back to plain %lf. So do three width digits and a sign behind the number. before and
// after stand outside the conversion.
TEST(KetaFormat, BuildsTheNutrientFormatsAndRefusesBadTexts) {
  struct Case {
    const char* keta;
    const char* before;
    const char* after;
    const char* format;
  } cases[] = {
      {"6.1", "", "", "%6.1lf"},        {"6.1", "", " ", "%6.1lf "},   {"6.1", " ", " ", " %6.1lf "},
      {"5.0", "", "    ", "%5.0lf    "}, {"5", "", "", "%5lf"},        {"", "", "", "%lf"},
      {"%n", "", "", "%lf"},            {"6.1s%s", "", "", "%lf"},     {"6..1", "", "", "%lf"},
      {"-6.1", "", "", "%-6.1lf"},      {" 6.1", "", "", "% 6.1lf"},   {".2", "", "", "%.2lf"},
      {"123.1", "", "", "%lf"},         {"999999999", "", "", "%lf"},  {"6.", "", "", "%6.lf"},
      {"+06.1", "", "", "%+06.1lf"},    {"#5", "", "", "%#5lf"},       {"'6.1", "", "", "%lf"},
      {"I6.1", "", "", "%lf"},          {"6.1-", "", "", "%lf"},       {"- 123", "", "", "%lf"},
  };
  for (const Case& c : cases) EXPECT_EQ(keta_format(c.keta, c.before, c.after), c.format) << c.keta;
}

TEST(KetaFormat, FormatsAsPrintfDoes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, keta_format("6.1").c_str(), 12.34);
  EXPECT_STREQ(buf, "  12.3");
  std::snprintf(buf, sizeof buf, keta_format("5").c_str(), 1.5);
  EXPECT_STREQ(buf, "1.500000");  // a width without a point prints six decimals
  // The blank flag keeps a place for the sign, which makes 5 characters; the width pads them to 6,
  // so the text equals that of 6.1.
  std::snprintf(buf, sizeof buf, keta_format(" 6.1").c_str(), 12.34);
  EXPECT_STREQ(buf, "  12.3");
  std::snprintf(buf, sizeof buf, keta_format("-6.1").c_str(), 12.34);
  EXPECT_STREQ(buf, "12.3  ");
}

// The values a page shows: one serving of a food, float by float, and what lies around
// them: halves that are exact in binary (printf rounds them to even), values just beside
// a half, negatives and negative zero, values wider than the width, the largest, the
// smallest, and what is no number.
std::vector<double> values_to_compare() {
  std::vector<double> values = {0.0, -0.0, 0.05, 0.15, 0.25, 0.35, 0.45, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375,
                                -0.04, -0.05, 9.95, 99.95, 999.95, 12345.67, 1e15, 1e17, 1e22, 1e300, -1e300,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  // Eighths from -500 to 500 are exact in binary, twentieths mostly not. With one decimal 0.25 is
  // a tie and prints 0.2, while the double just above it prints 0.3, so both neighbours go in as
  // well.
  for (int k = -4000; k <= 4000; ++k) {
    values.push_back(k / 8.0);
    values.push_back(k / 20.0);
    values.push_back(std::nextafter(k / 8.0, 1e9));
    values.push_back(std::nextafter(k / 8.0, -1e9));
  }
  for (int n = 0; n < 3000; ++n) {
    const float element = static_cast<float>(n) * 0.37f;
    const float quantity = static_cast<float>(n % 250) * 1.3f;
    values.push_back(static_cast<double>(element * quantity / 100.0f));
  }
  std::mt19937_64 bits(20);  // any double at all, sign, exponent and mantissa
  for (int n = 0; n < 20000; ++n) values.push_back(std::bit_cast<double>(bits()));
  return values;
}

TEST(KetaText, GivesSnprintfsBytesForEveryFormatText) {
  const char* ketas[] = {"5.1", "6.1", "5.0", "7.2", "3.3", "4.0", "1.1", "6.", ".2", "5", "",   "99.99",
                         "12.10", "05.1", "-5.1", "+6.2", " 5.1", "#5.0", "%n", "6..1", "123.1"};
  const std::vector<double> values = values_to_compare();
  for (const char* keta : ketas) {
    const KetaText text(keta);
    const std::string format = keta_format(keta);
    int wrong = 0;
    for (const double v : values) {
      // The longest text is the lowest double under 99.99: sign, 309 digits, point and 99 decimals
      // are 410 characters, so nothing is cut at 512.
      char expected[512];
      std::snprintf(expected, sizeof expected, format.c_str(), v);
      // append must add behind what the string holds. If it replaced the text, substr(1) would
      // drop its first character and the comparison would fail.
      std::string got = "|";
      text.append(got, v);
      if (got.substr(1) != expected && ++wrong <= 3) {
        ADD_FAILURE() << keta << " " << expected << " got " << got.substr(1);
      }
    }
  }
}

}  // namespace

#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/sonmo.h"

namespace {

using NameTable = Kitchen;

TEST_F(NameTable, LoadsNamesFormatsPositionsAndHideMarks) {
  pc::test::TestHost host;
  mname({"ｴﾈﾙｷﾞｰ 5.0 01 Y 100", "A  6.1 02", "Ca 6.1 03 NOPRINT 90", "Fe 6.1 04 n", "P 6.1 05 N",
         "長い名前" + std::string(90, 'x') + " 9.9 06 N", "next 7.2 07"});
  initsketa();
  EXPECT_STREQ(kname[0].c_str(), "ｴﾈﾙｷﾞｰ");
  EXPECT_STREQ(sketa[0].c_str(), "5.0");
  EXPECT_STREQ(junjo[0].c_str(), "01");
  EXPECT_EQ(hihyoji[0], 'Y');
  EXPECT_STREQ(sketa[1].c_str(), " 6.1");  // two blanks: column 2 begins with one
  EXPECT_STREQ(junjo[1].c_str(), "02");
  EXPECT_EQ(hihyoji[1], 0);
  // Only the first letter of column 4 is kept, in its own case, so NOPRINT gives N. A line without
  // that column leaves 0.
  EXPECT_EQ(hihyoji[2], 'N');
  EXPECT_EQ(hihyoji[3], 'n');
  EXPECT_EQ(hihyoji[4], 'N');
  EXPECT_EQ(kname[5].size(), 42u);  // cut to the table's room
  EXPECT_STREQ(kname[6].c_str(), "next");  // the long line did not shift the lines after it
  EXPECT_STREQ(sketa[6].c_str(), "7.2");
}

using Retention = Kitchen;

TEST_F(Retention, ReadsColumnFiveAndKeepsEverythingForMissingLines) {
  pc::test::TestHost host;
  mname({"a 6.1 01 Y 60", "b 6.1 02 Y GRAPH", "c 6.1 03 Y", "d 6.1 04 Y 75"});
  exsonmoload();
  EXPECT_EQ(exsonmo[0], 60);
  EXPECT_EQ(exsonmo[1], 0);  // a G column reads as no retention at all
  EXPECT_EQ(exsonmo[2], 0);
  EXPECT_EQ(exsonmo[3], 75);
  for (int i = 4; i < kEiyosoMax; ++i) EXPECT_EQ(exsonmo[i], 100) << i;
  int sonmo[kEiyosoMax];
  // This needs the values exsonmoload has read: the asterisk in the dish name selects them, and
  // without it the first entry goes back to 100.
  sonmoload(sonmo, astaflag("煮物*"));
  EXPECT_EQ(sonmo[0], 60);
  sonmoload(sonmo, astaflag("煮物"));
  EXPECT_EQ(sonmo[0], 100);
}

TEST_F(Retention, AMissingNameTableEndsTheProgramAfterItsMessage) {
  pc::test::TestHost host;
  const auto r = pc::test::run([] { exsonmoload(); });
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  EXPECT_EQ(pc::test::screen_line(0), pc::test::u8(u8"data\\MNAME.DATがありません"));
}

}  // namespace
