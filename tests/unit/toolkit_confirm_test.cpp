// The modal confirmation boxes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

using pc::test::Keys;
using pc::test::u8;

// Copies the screen row by row, so the cell at x, y, both counted from 0, has the index y * 80 + x
// that the tests below use.
std::vector<pc::Cell> snapshot() {
  std::vector<pc::Cell> cells;
  for (int y = 0; y < pc::kLines; ++y) {
    for (int x = 0; x < pc::kColumns; ++x) cells.push_back(pc::screen().at(x, y));
  }
  return cells;
}

struct AnswerCase {
  const char* name;
  bool with_cancel;
  const char* keys;
  int answer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase; without it a failure would print the raw bytes of the case.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ConfirmTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(ConfirmTest, AnswersOnlyToItsDigitsAndLeavesTheScreenAsItWas) {
  const AnswerCase& c = GetParam();
  pc::test::TestHost host(Keys().text(c.keys));
  tinit();
  // Every line is filled so that a cell not put back shows up in the comparison. The box starts in
  // column 10, which is the second half of the 字 in columns 9 and 10, so the restored screen must
  // also have that character whole again.
  for (int y = 1; y <= 25; ++y) dputf(1, y, "%s", "背景の文字 background text 背景の文字 background");
  cursor(3);
  color(5);
  const uint16_t atr = Act.atr;
  const std::vector<pc::Cell> before = snapshot();
  EXPECT_EQ(c.with_cancel ? confirm2(10, 5, "ABC") : confirm1(10, 5, "ABC"), c.answer);
  // An empty queue shows that the box read past the keys it ignores and stopped at the one that
  // answers.
  EXPECT_EQ(host.keys_left(), 0u);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(cursormode(), 3);
  EXPECT_EQ(Act.atr, atr);
}

// An octal escape ends after three digits, so "\0330x2" is Esc, '0', 'x', '2'. The box without a
// cancel choice has to ignore that '0' as well, while in the Cancel case '0' is the answer.
INSTANTIATE_TEST_SUITE_P(Answers, ConfirmTest,
                         testing::Values(AnswerCase{"Yes", false, "1", 1}, AnswerCase{"No", false, "\r\0330x2", 2},
                                         AnswerCase{"Cancel", true, "\r\0335x0", 0},
                                         AnswerCase{"YesOfThree", true, "1", 1}, AnswerCase{"NoOfThree", true, "2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box as the user sees it while it waits.
struct Shown {
  std::vector<std::string> lines;
  std::vector<pc::Cell> cells;
  bool cursor_visible = true;
};

// The box is gone by the time ask returns, so the screen is copied from inside the hook that runs
// when a key is awaited. Only the first wait is recorded. If ask returns without waiting, lines
// and cells stay empty, which is why the callers assert on them before indexing.
Shown shown_while_waiting(pc::test::TestHost& host, const std::function<void()>& ask) {
  Shown s;
  host.on_key_wait = [&] {
    if (!s.lines.empty()) return;
    s.lines = pc::test::screen_lines();
    s.cells = snapshot();
    s.cursor_visible = pc::console().cursor_visible();
  };
  ask();
  return s;
}

TEST(Confirm, Confirm2ShowsTitleMessageAndThreeChoices) {
  pc::test::TestHost host(Keys().text("0"));
  tinit();
  const Shown s = shown_while_waiting(host, [] { confirm2(10, 5, "ABC"); });
  ASSERT_FALSE(s.lines.empty());
  // Width 3 + 30: columns 10-42, lines 5-7, shadow in column 43 and line 8.
  EXPECT_EQ(s.lines[4], std::string(23, ' ') + u8(u8"確  認"));  // " 確  認 " from column 23
  EXPECT_EQ(s.lines[5], std::string(10, ' ') + u8(u8" ABC １は  い２いいえ０取消し"));
  EXPECT_FALSE(s.cursor_visible);
  auto at = [&](int x, int y) { return s.cells[static_cast<size_t>(y * 80 + x)]; };
  EXPECT_EQ(at(9, 4).attr, coloratr(34) & 0xFF);   // frame cells
  EXPECT_EQ(at(12, 4).attr, coloratr(34) & 0xFF);
  EXPECT_EQ(at(23, 4).attr, coloratr(36) & 0xFF);  // title
  EXPECT_EQ(at(11, 5).attr, coloratr(39) & 0xFF);  // message
  EXPECT_EQ(at(15, 5).attr, coloratr(37) & 0xFF);  // "１"
  EXPECT_EQ(at(17, 5).attr, coloratr(39) & 0xFF);  // "は  い"
  EXPECT_EQ(at(42, 5).attr, coloratr(33) & 0xFF);  // shadow column
  EXPECT_EQ(at(20, 7).attr, coloratr(33) & 0xFF);  // shadow line
  EXPECT_EQ(at(9, 7).attr, 0xE1);
}

TEST(Confirm, EmptyMessageAsksTheDefaultQuestion) {
  pc::test::TestHost host(Keys().text("2"));
  tinit();
  const Shown s = shown_while_waiting(host, [] { confirm1(1, 1, ""); });
  ASSERT_FALSE(s.lines.empty());
  EXPECT_EQ(s.lines[1], std::string(1, ' ') + u8(u8" よろしいですか？ １は  い２いいえ"));
}

// Without a message the boxes are 37 and 45 columns wide: moved to fit, they start at
// columns 43 and 35.
TEST(Confirm, TheDefaultQuestionHasWidthsOfItsOwn) {
  const struct {
    int (*ask)(int, int, const char*);
    int first_column;
  } cases[] = {{confirm1, 43}, {confirm2, 35}};
  for (const auto& c : cases) {
    pc::test::TestHost host(Keys().text("1"));
    tinit();
    // Column 80 is too far right for either box. 43 + 37 - 1 and 35 + 45 - 1 both give 79 as the
    // last column, which leaves column 80 for the shadow.
    const Shown s = shown_while_waiting(host, [&] { c.ask(80, 5, ""); });
    ASSERT_FALSE(s.cells.empty());
    EXPECT_EQ(s.cells[static_cast<size_t>(4 * 80 + c.first_column - 1)].attr, coloratr(34) & 0xFF) << c.first_column;
    // The cell just left of the frame must be untouched; together with the check above this pins
    // the first column exactly.
    EXPECT_EQ(s.cells[static_cast<size_t>(4 * 80 + c.first_column - 2)].attr, 0xE1) << c.first_column;
  }
}

TEST(Confirm, BoxIsMovedToFitTheScreen) {
  pc::test::TestHost host(Keys().text("1"));
  tinit();
  const Shown s = shown_while_waiting(host, [] { confirm1(70, 25, "ABC"); });
  ASSERT_FALSE(s.lines.empty());
  // Width 24: x becomes 56, y becomes 21.
  EXPECT_EQ(s.lines[21], std::string(56, ' ') + u8(u8" ABC １は  い２いいえ"));
  EXPECT_EQ(s.cells[static_cast<size_t>(20 * 80 + 55)].attr, coloratr(34) & 0xFF);
  EXPECT_EQ(s.cells[static_cast<size_t>(20 * 80 + 54)].attr, 0xE1);
}

TEST(Confirm, ColoursCanBeSet) {
  pc::test::TestHost host(Keys().text("1"));
  tinit();
  // As the checks below show, the first value colours the frame, the second the words of the
  // choices and the fourth the message.
  conf_color_set(37, 33, 34, 36);
  const Shown s = shown_while_waiting(host, [] { confirm1(10, 5, "ABC"); });
  // The colours outlive the box, so the ones the other tests expect are set again. This comes
  // before the assertion, which would leave the function on failure and skip it.
  conf_color_set(34, 39, 36, 39);
  ASSERT_FALSE(s.cells.empty());
  EXPECT_EQ(s.cells[static_cast<size_t>(4 * 80 + 9)].attr, coloratr(37) & 0xFF);
  EXPECT_EQ(s.cells[static_cast<size_t>(5 * 80 + 11)].attr, coloratr(36) & 0xFF);
  EXPECT_EQ(s.cells[static_cast<size_t>(5 * 80 + 17)].attr, coloratr(33) & 0xFF);
}

}  // namespace
