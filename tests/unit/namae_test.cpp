/*
 * Checks which names may be joined to a directory without leading out of it, and what the refusal
 * of a bad one shows.
 */
#include "common/namae.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testhost.h"

namespace {

TEST(Namae, ANameNeverLeadsOutOfItsDirectory) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"AG950215", true}, {"主菜", true}, {"表", true},  // 表 is 95 5C
      {"", true},         {"a.b", true},   {"...", true},
      {".", false},       {"..", false},   {"a/b", false},  {"a\\b", false},   {"C:x", false},
      {"a\tb", false},    {"a\x7f", false}, {"\x95/", false},  // a lead byte does not hide a "/"
      {"..\\..\\etc", false},
  };
  // Dots are refused only as the whole names "." and ".."; the empty name and "..." pass.
  for (const auto& c : cases) EXPECT_EQ(namae_ok(c.name), c.ok) << c.name;
}

TEST(Namae, TheRefusalSaysWhichName) {
  pc::test::TestHost host;
  report_bad_namae("..");
  EXPECT_TRUE(pc::test::screen_has(u8"..は名前に使えません"));
  EXPECT_EQ(host.pauses, std::vector<int>{2});
}

}  // namespace
