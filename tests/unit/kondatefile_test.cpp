#include "common/kondatefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
