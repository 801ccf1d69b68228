/*
 * Checks that a default-constructed SheetRow holds no cells at all.
 */
#include "seibunhyo/gyou.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetRows, StartEmpty) {
  const SheetRow row;
  EXPECT_TRUE(row.cells.empty());
}

}  // namespace
