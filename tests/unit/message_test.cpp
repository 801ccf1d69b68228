// Messages over a screen: one line in a box, gone with it, never wrapping or scrolling.
#include "common/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/menu.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

TEST(MessageBoxes, ALongMessageIsOneLineInTheBoxAndTheScreenComesBack) {
  pc::test::TestHost host;
  tinit();
  for (int y = 0; y < pc::kLines - 1; ++y) dputf(1, y + 1, "row %d", y);
  std::vector<std::string> before;
  // Every line is kept, also the first and last, so that a scroll by a single line would show in
  // the comparison at the end.
  for (int y = 0; y < pc::kLines; ++y) before.push_back(pc::test::screen_line(y));
  say_message(std::string(200, 'x') + "end");
  ASSERT_EQ(host.pause_screens.size(), 1u);
  // The screen as it stood during the pause; by the time say_message returns, the box is gone
  // again.
  const std::string shown = host.pause_screens[0];
  EXPECT_EQ(shown.find("end"), std::string::npos) << "cut to the box";
  EXPECT_NE(shown.find("row 0"), std::string::npos) << "nothing scrolled";
  // Found with 72 and not with 73, the run of x fixes the width of the text in the box.
  EXPECT_NE(shown.find(std::string(72, 'x')), std::string::npos);
  EXPECT_EQ(shown.find(std::string(73, 'x')), std::string::npos);
  for (int y = 0; y < pc::kLines; ++y) EXPECT_EQ(pc::test::screen_line(y), before[static_cast<size_t>(y)]) << y;
}

}  // namespace
