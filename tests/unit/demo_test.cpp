// The demo kitchen's nutrient names as the printed sheets head their columns.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/sjis.h"

namespace {

TEST(DemoKitchen, TheFiveByteHeadersAreLabelsWithoutUnits) {
  std::ifstream in(std::string(VAXEL_SOURCE_DIR) + "/demo/nutrients.tsv");
  ASSERT_TRUE(in);
  std::set<std::string> headers;
  std::string line;
  int nutrients = 0;
  while (std::getline(in, line) && nutrients < 25) {
    if (line.empty() || line[0] == '#') continue;
    ++nutrients;
    const std::string name = pc::utf8_to_sjis(line.substr(0, line.find('\t')));
    const std::string header = name.substr(0, pc::sjis_fit(name, 5));
    const std::string shown = pc::sjis_to_utf8(header);
    EXPECT_EQ(shown.find("\xEF\xBC\x88"), std::string::npos) << shown;  // （, the unit's parenthesis
    EXPECT_EQ(shown.find_first_of("abcdefghijklmnopqrstuvwxyz("), std::string::npos) << shown;
    EXPECT_TRUE(headers.insert(header).second) << shown << " heads two columns";
  }
  EXPECT_EQ(nutrients, 25);
}

}  // namespace
