#include "common/kondatefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bairitu.h"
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
