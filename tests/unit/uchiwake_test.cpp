/*
 * Checks how category names and factors are read from a text file and how the factors then weight
 * counts per category. ukansanload fills the caller's array and category count in place, so the
 * tests preset both to see what a load leaves alone.
 */
#include "common/uchiwake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

using Breakdown = Kitchen;

TEST_F(Breakdown, SixCategoriesAtMostAndAMissingFactorIsZero) {
  pc::test::TestHost host;
  put("内訳.dat", "幼児 0.5\r\n小学生\r\n中学生 1.2\r\n高校生 1.3\r\n教職員 1.0\r\n調理員 1.1\r\n七 9\r\n八 9\r\n");
  float factors[kUchiwakeMax] = {7, 7, 7, 7, 7, 7};
  int umax = -1;
  ukansanload(factors, umax);
  EXPECT_EQ(umax, 6);
  EXPECT_FLOAT_EQ(factors[0], 0.5f);
  EXPECT_FLOAT_EQ(factors[1], 0.0f);  // no second column
  EXPECT_FLOAT_EQ(factors[5], 1.1f);
  EXPECT_EQ(uchiwake_names(), (std::vector<std::string>{"幼児", "小学生", "中学生", "高校生", "教職員", "調理員"}));
  // The names are gone once the file is, so uchiwake_names() reads it at each call and keeps no
  // list.
  std::filesystem::remove(pc::host_path("data\\内訳.dat"));
  EXPECT_TRUE(uchiwake_names().empty());
}

TEST_F(Breakdown, AMissingFileChangesNothingButTheUtilityStartsFromOnes) {
  pc::test::TestHost host;
  float factors[kUchiwakeMax] = {7, 7, 7, 7, 7, 7};
  int umax = 3;
  ukansanload(factors, umax);
  EXPECT_EQ(umax, 3);
  EXPECT_FLOAT_EQ(factors[0], 7.0f);
  // With true the factors are set to 1 before the file is read, so those it does not list stay 1;
  // the count changes only if there is a file.
  ukansanload(factors, umax, true);
  EXPECT_EQ(umax, 3);
  for (float f : factors) EXPECT_FLOAT_EQ(f, 1.0f);
  put("内訳.dat", "A 0.5\r\n");
  ukansanload(factors, umax, true);
  EXPECT_EQ(umax, 1);
  EXPECT_FLOAT_EQ(factors[0], 0.5f);
  EXPECT_FLOAT_EQ(factors[1], 1.0f);
}

TEST(Servings, CountsWeightedByTheirFactors) {
  const int16_t counts[kUchiwakeMax] = {10, 20, 5};
  const float factors[kUchiwakeMax] = {1.0f, 0.5f, 2.0f};
  // Only the first two categories count: 10 * 1.0 + 20 * 0.5 = 20, against 30 unweighted.
  EXPECT_FLOAT_EQ(ninzu_of(counts, factors, 2), 20.0f);
  EXPECT_EQ(orgninzu_of(counts, 2), 30);
  EXPECT_FLOAT_EQ(ninzu_of(counts, factors, 0), 0.0f);
}

}  // namespace
