#include "common/kondatefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/bairitu.h"
#include "common/textline.h"
#include "common/uchiwake.h"

namespace {

TEST(PlanSums, AMissingLineOrANonNumberCountsZero) {
  const std::string text = "600.5\r\nabc\r\nnan\r\ninf\r\n1e99\r\n-2.5\r\n";
  pc::File f;
  ASSERT_TRUE(f.open_memory(text, "r"));
  float sums[kEiyosoMax];
  read_cmr(f, sums);
  const std::vector<float> first(sums, sums + 7);
  EXPECT_EQ(first, (std::vector<float>{600.5f, 0, 0, 0, 0, -2.5f, 0}));
  EXPECT_EQ(sums[kEiyosoMax - 1], 0);
}

// The sums read a line at a time and each line through atof: what read_cmr must give,
// bit for bit, in either mode of the file.
void atof_sums(pc::File& f, float* sums) {
  std::string line;
  for (int j = 0; j < kEiyosoMax; ++j) sums[j] = read_text_line(f, line, 79) ? file_float(std::atof(line.c_str())) : 0.0f;
}

void expect_sums_as_atof(const std::string& text) {
  float expected[kEiyosoMax];
  pc::File reference;
  ASSERT_TRUE(reference.open_memory(text, "r"));
  atof_sums(reference, expected);
  for (const char* mode : {"r", "rb"}) {
    float sums[kEiyosoMax];
    pc::File f;
    ASSERT_TRUE(f.open_memory(text, mode));
    read_cmr(f, sums);
    for (int j = 0; j < kEiyosoMax; ++j) {
      ASSERT_EQ(std::memcmp(&sums[j], &expected[j], sizeof(float)), 0)
          << mode << " line " << j << ": " << sums[j] << " for " << expected[j] << " in\n" << text;
    }
  }
}

// Every form strtod reads and from_chars reads otherwise or not at all, values at the
// edges of rounding and of the ranges, and lines as the text reads cut them.
TEST(PlanSums, AreAtofsValuesForEveryFieldText) {
  const std::string long_digits(90, '7');
  // Halfway between two doubles of which the lower rounds to the float 1: a digit more,
  // past the limit of a line, would give the float above.
  std::string halfway = "1.00000005960464488641292746251565404236316680908203125";
  halfway.resize(79, '0');
  const std::string fields[] = {
      "600.500000", "-2.5", "  12.5", "\t3", "+4.25", "-+1", "0x1p4", "-0x10", "0X1A", "0x", "-0x",
      "inf", "-inf", "nan", "NAN(123)", "infinity", "1e99", "1e39", "3.4028235e38", "3.4028236e38",
      "-3.4028235677973366e38", "1e-50", "1e-320", "4.9e-324", "1e400", "-1e400", "0e999", "-0", "0",
      "-", ".5", "-.5", "5.", "1e", "1e+", "1e-", "1e+5x", "12abc", "1,5", "1_000", "1 2", "１２", "",
      "abc", "00000000000000000000000000012.5", "9007199254740993", "9007199254740992", "123456789012345678", "1234567890123456789", "1.5E3", "0.0000000000000000000001", "0.00000000000000000000001", "2.2250738585072011e-308",
      "1.00000005960464477539062", "1.000000059604644775390625", "1.000000059604644775390626",
      "0.1000000000000000055511151231257827021181583404541015625", "123456789012345678901234567890",
      std::string("1\0" "5", 3), long_digits, long_digits.substr(0, 79) + "e5", halfway + "1", "1.5\r9", "2\x1A" "5",
      std::string(78, '1') + "\x82\xa0", "\x82\xa0" "5"};
  std::string text;
  for (const std::string& field : fields) {
    text += field;
    text += "\r\n";
  }
  for (size_t from = 0; from < text.size(); from = text.find('\n', from) + 1) expect_sums_as_atof(text.substr(from));
  expect_sums_as_atof("1\n2\r3\r\n4");
  expect_sums_as_atof("1\r\n2\x1A\r\n3\r\n");
  expect_sums_as_atof(std::string(700, '8') + "\r\n5\r\n");
  for (size_t before = 505; before < 512; ++before) expect_sums_as_atof(std::string(before, 'x') + "\r\n12.5\r\n3\r\n");
}

// Random values as a plan's sums are written ("%lf") and in the other forms a file may
// hold them, and random digit strings, bit for bit as atof reads them.
TEST(PlanSums, AreAtofsValuesForRandomNumbers) {
  std::mt19937_64 random(20);
  const char* formats[] = {"%lf", "%.17g", "%.9g", "%e", "%.3f"};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    char field[512];
    if (i % 2 == 0) {
      const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 160) - 60);
      const double value = std::uniform_real_distribution<double>(-magnitude, magnitude)(random);
      std::snprintf(field, sizeof field, formats[random() % std::size(formats)], value);
    } else {
      std::string digits(1 + random() % 30, '0');
      for (char& c : digits) c = static_cast<char>('0' + random() % 10);
      if (random() % 2 == 0) digits.insert(random() % digits.size(), ".");
      if (random() % 3 == 0) digits += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
      std::snprintf(field, sizeof field, "%s%s", random() % 2 == 0 ? "-" : "", digits.c_str());
    }
    text += field;
    text += "\r\n";
    if (i % kEiyosoMax == kEiyosoMax - 1) {
      expect_sums_as_atof(text);
      text.clear();
    }
  }
}

TEST(PlanHeads, SixCountsOfWhichMissingOnesAreZero) {
  pc::File f;
  ASSERT_TRUE(f.open_memory("100\r\n 10\r\nx\r\n", "r"));
  int16_t counts[6];
  read_nin(f, counts);
  EXPECT_EQ(std::vector<int16_t>(counts, counts + 6), (std::vector<int16_t>{100, 10, 0, 0, 0, 0}));
}

// A count of more diners than a count holds, or one that is no number, is none; the
// first such line is told.
TEST(PlanHeads, CountsBeyondWhatACountHoldsAreZeroAndTold) {
  pc::File f;
  ASSERT_TRUE(f.open_memory("100\r\n40000\r\nnan\r\n-40000\r\n32767\r\n99999999999\r\n", "r"));
  int16_t counts[6];
  EXPECT_EQ(read_nin(f, counts), 2);
  EXPECT_EQ(std::vector<int16_t>(counts, counts + 6), (std::vector<int16_t>{100, 0, 0, 0, 32767, 0}));
  ASSERT_TRUE(f.open_memory("1\r\n2\r\n", "r"));
  EXPECT_EQ(read_nin(f, counts), 0);
}

// Quantities and factors a file cannot mean: NaN, the infinities, values beyond single
// precision.
TEST(FileNumbers, ThatMeanNothingAreZero) {
  const std::string lines[] = {"nan", "-nan", "inf", "-infinity", "1e39", "3.5e38", "-1e300"};
  for (const std::string& line : lines) {
    const std::string bai_text = line + "\r\n0.5\r\n";
    pc::File bai;
    ASSERT_TRUE(bai.open_memory(bai_text, "r"));
    float grams[4] = {};
    int max = 0, start = 0;
    ASSERT_EQ(loadsbairitu(bai, "X.BAI", grams, max, start, 4), Loaded::Ok);
    EXPECT_EQ(grams[0], 0.0f) << line;
    EXPECT_EQ(grams[1], 50.0f) << line;
    const std::string uchiwake_text = "小学生 " + line + "\r\n教職員 1.5\r\n";
    pc::File uchiwake;
    ASSERT_TRUE(uchiwake.open_memory(uchiwake_text, "r"));
    float factors[6] = {};
    int umax = 0;
    ukansanload(uchiwake, factors, umax);
    EXPECT_EQ(factors[0], 0.0f) << line;
    EXPECT_EQ(factors[1], 1.5f) << line;
  }
}

}  // namespace
