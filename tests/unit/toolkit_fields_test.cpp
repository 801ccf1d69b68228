// What every field editor gives back: the cursor mode, the colour and the key
// assignment, whether it set the assignment itself or a caller held it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::Key;
using pc::test::Keys;

// Gives editors with different parameters and value types one signature, so that the same tests
// run on all of them. run returns the code of the key that ended the editor.
struct Editor {
  const char* name;
  std::function<int()> run;
};

void PrintTo(const Editor& c, std::ostream* os) { *os << c.name; }

// The buffer has to hold the 5 characters of the field and the NUL.
int run_readstr() {
  char buf[8] = "ab";
  return readstr(buf, 5, 10, 3, 5);
}
int run_readint() {
  int v = 0;
  return readint(&v, 4, 10, 3, 5);
}
int run_readflt() {
  float v = 0;
  return readflt(&v, 6, 1, 10, 3, 5, 0);
}
int run_readdbl() {
  double v = 0;
  return readdbl(&v, 6, 1, 10, 3, 0, 0);
}

class FieldEditorTest : public testing::TestWithParam<Editor> {};

// Cursor up ends every editor; the field assignment turns it into code 5.
TEST_P(FieldEditorTest, GivesBackCursorColourAndAssignment) {
  // The digit comes first so that the editor has changed its value and redrawn before Cursor up
  // ends it.
  pc::test::TestHost host(Keys().text("1").key(Key::Up));
  tinit();
  cursor(1);
  color(36);
  const uint16_t atr = Act.atr;
  EXPECT_EQ(GetParam().run(), 5);
  EXPECT_EQ(cursormode(), 1);
  EXPECT_FALSE(pc::console().cursor_visible());
  EXPECT_EQ(Act.atr, atr);
  EXPECT_FALSE(pc::keyboard().field_assignment());
  EXPECT_EQ(___DiamondKey, 0);
}

TEST_P(FieldEditorTest, LeavesAnAssignmentTheCallerHolds) {
  // One key for each of the two runs. The second run gets code 24 for Cursor down only if the
  // first left the caller's assignment in force.
  pc::test::TestHost host(Keys().key(Key::Up).key(Key::Down));
  tinit();
  ___pushskey();
  const int first = GetParam().run();
  const int second = GetParam().run();
  EXPECT_TRUE(pc::keyboard().field_assignment());
  EXPECT_EQ(___DiamondKey, 1);
  // The assignment is released before the returned codes are checked, and has to be gone after
  // this single call because the editors must not have added holds of their own.
  ___popskey();
  EXPECT_FALSE(pc::keyboard().field_assignment());
  EXPECT_EQ(___DiamondKey, 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 24);
}

TEST_P(FieldEditorTest, ShowsTheCursorWhileEditing) {
  pc::test::TestHost host(Keys().text("\r"));
  bool visible = false;
  // Records the state at each wait; checking only after the return would miss it, since the cursor
  // is hidden again by then.
  host.on_key_wait = [&] { visible = pc::console().cursor_visible(); };
  tinit();
  cursor(0);
  GetParam().run();
  EXPECT_TRUE(visible);
  EXPECT_FALSE(pc::console().cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Editors, FieldEditorTest,
                         testing::Values(Editor{"readstr", run_readstr}, Editor{"readint", run_readint},
                                         Editor{"readflt", run_readflt}, Editor{"readdbl", run_readdbl}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldColour, ZeroMeansTheColourCurrentAtEntry) {
  pc::test::TestHost host(Keys().text("x\r"));
  tinit();
  color(6);
  char buf[8] = "";
  readstr(buf, 5, 10, 3, 0);
  EXPECT_EQ(pc::screen().at(9, 2).attr, coloratr(6) & 0xFF);
}

}  // namespace
