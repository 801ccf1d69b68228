/*
 * Checks how plan names are drawn from file names, one name at a time through plan_name_of and
 * then over a whole folder through plan_names, whose choice and order are compared as complete
 * lists.
 */
#include "common/kondatelist.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/kitchen.h"

namespace {

TEST(PlanName, IsTheBaseNameOfAPlanFile) {
  const struct {
    const char* file;
    std::optional<std::string> plan;
  } cases[] = {
      {"AG950215.KDT", "AG950215"},
      {"ag950215.kdt", "ag950215"},  // extensions in any letter case
      {"A.KdT", "A"},
      {"AG9502151.KDT", std::nullopt},  // 9 bytes
      {".KDT", std::nullopt},
      {"KDT", std::nullopt},
      {"AG950215.BAI", std::nullopt},
      {"AG950215.KDT.BAK", std::nullopt},
      {"A\\B.KDT", std::nullopt},  // would name another folder
      {"..KDT", std::nullopt},     // "." is no name
      {"\x95\x5c\x8e\xa6.KDT", "\x95\x5c\x8e\xa6"},  // 表示: the "\" is a second byte
  };
  for (const auto& c : cases) EXPECT_EQ(plan_name_of(c.file, ".KDT"), c.plan) << c.file;
}

class PlanFiles : public Kitchen {};

TEST_F(PlanFiles, AreListedByPatternInTheListingsOrder) {
  folder("KONDATE");
  for (const char* name : {"AG950215.KDT", "AH950215.KDT", "AG950301.KDT", "ab950216.kdt", "AG95021599.KDT", "AG950215.BAI"}) {
    put(std::string("KONDATE\\") + name, "0001\r\n");
  }
  // The pattern takes "ab950216.kdt" in spite of its small letters, but the order puts capitals
  // first, so it stands last. AG95021599 has 10 bytes and drops out, as plan_name_of allows 8.
  EXPECT_EQ(plan_names("data\\KONDATE\\*.KDT", ".KDT"),
            (std::vector<std::string>{"AG950215", "AG950301", "AH950215", "ab950216"}));
  // AG950301 fails at its sixth character, a 3 for the pattern's 2.
  EXPECT_EQ(plan_names("data\\KONDATE\\A?9502*.KDT", ".KDT"), (std::vector<std::string>{"AG950215", "AH950215", "ab950216"}));
  EXPECT_TRUE(plan_names("data\\NOFOLDER\\*.KDT", ".KDT").empty());
}

}  // namespace
