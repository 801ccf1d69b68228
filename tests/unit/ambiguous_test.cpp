/*
 * Checks how the width of ambiguous characters is settled, first from the text of a setting and
 * then by asking the terminal where its cursor stands. The probe is tested at two levels: a parser
 * fed with chunks of bytes, and the whole exchange run over two pipes that play the terminal. At
 * both levels, bytes that are not the report must come back as typed keys in their order.
 */
#include "platform/ambiguous.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace pc {
namespace {

// The match is exact, case included: "Wide" gives no width, just as an unset or empty value does.
TEST(AmbiguousWidthSetting, NarrowOrWideElseTheProbe) {
  const struct {
    const char* value;
    std::optional<AmbiguousWidth> width;
  } cases[] = {
      {"narrow", AmbiguousWidth::Narrow}, {"wide", AmbiguousWidth::Wide}, {nullptr, std::nullopt},
      {"", std::nullopt},                 {"Wide", std::nullopt},         {"2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    EXPECT_EQ(ambiguous_width_setting(c.value), c.width);
  }
}

// The probe wrote ─ at the start of line 2: a report of column 3 means it was drawn wide.
TEST(ProbeAnswer, TheReportDecidesAndTypedKeysAreKept) {
  // Row 2 is what tells the report from Shift-F3, which sends ESC [1;2R. Column 3 alone gives
  // Wide, so column 9 counts as an answer and still leaves Narrow.
  const struct {
    const char* name;
    std::vector<std::string> reads;
    bool answered;
    AmbiguousWidth width;
    std::string typed;
  } cases[] = {
      {"drawn wide", {"\033[2;3R"}, true, AmbiguousWidth::Wide, ""},
      {"drawn narrow", {"\033[2;2R"}, true, AmbiguousWidth::Narrow, ""},
      {"no answer", {}, false, AmbiguousWidth::Narrow, ""},
      {"an unlikely column", {"\033[2;9R"}, true, AmbiguousWidth::Narrow, ""},
      {"garbage is typed keys", {"\033[2;xR\033[2;"}, false, AmbiguousWidth::Narrow, "\033[2;xR\033[2;"},
      {"keys around the report, split across reads", {"ab\033", "[2;", "3Rcd"}, true, AmbiguousWidth::Wide, "abcd"},
      {"Shift-F3 typed ahead stays a key", {"\033[1;2R\033[2;3R"}, true, AmbiguousWidth::Wide, "\033[1;2R"},
      {"an ESC key before the report", {"\033\033[2;2R\r"}, true, AmbiguousWidth::Narrow, "\033\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeAnswer answer;
    // One parser takes all the reads in turn, because a report may be cut anywhere: "ab" with ESC,
    // "[2;" and "3Rcd" join into a report of column 3 and leave "abcd" as keys.
    for (const std::string& bytes : c.reads) answer.feed(bytes);
    EXPECT_EQ(answer.answered(), c.answered);
    EXPECT_EQ(answer.width(), c.width);
    EXPECT_EQ(answer.typed(), c.typed);
  }
}

// The terminal's side of the probe: what it gets, and what it has sent by then.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(to_program_, O_CLOEXEC), 0);
    // Non-blocking, so that terminal_got stops once the pipe is empty; its write end is still
    // open, and a blocking read would wait forever.
    ASSERT_EQ(pipe2(to_terminal_, O_CLOEXEC | O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {to_program_[0], to_program_[1], to_terminal_[0], to_terminal_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  void terminal_sends(const std::string& bytes) {
    ASSERT_EQ(write(to_program_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void terminal_hangs_up() {
    close(to_program_[1]);
    // Keeps TearDown from closing the same descriptor number a second time.
    to_program_[1] = -1;
  }
  AmbiguousWidth probe(std::string& typed) { return probe_ambiguous_width(to_program_[0], to_terminal_[1], 50, typed); }
  std::string terminal_got() {
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(to_terminal_[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    return got;
  }

  int to_program_[2] = {-1, -1};
  int to_terminal_[2] = {-1, -1};
};

TEST_F(ProbeTest, AsksForTheCursorAfterOneAmbiguousGlyphAndBlanksIt) {
  terminal_sends("x\033[2;3Ry");
  // The probe appends to typed instead of replacing it: "a", then the "x" and "y" around the
  // report, make "axy".
  std::string typed = "a";
  EXPECT_EQ(probe(typed), AmbiguousWidth::Wide);
  EXPECT_EQ(typed, "axy");
  // Goes to the start of row 2, draws ─ (E2 94 80 in UTF-8) and requests the cursor position. The
  // two spaces between carriage returns clear both cells a wide glyph would have covered.
  EXPECT_EQ(terminal_got(), "\033[2H\xe2\x94\x80\033[6n\r  \r");
}

// A terminal that never answers costs the time-out once; one that is gone, nothing.
TEST_F(ProbeTest, NoAnswerIsNarrow) {
  terminal_sends("keys");
  std::string typed;
  EXPECT_EQ(probe(typed), AmbiguousWidth::Narrow);
  EXPECT_EQ(typed, "keys");
  // The first probe has drained the pipe, so with the write end closed the second one meets end of
  // file at once.
  terminal_hangs_up();
  typed.clear();
  EXPECT_EQ(probe(typed), AmbiguousWidth::Narrow);
  EXPECT_EQ(typed, "");
}

}  // namespace
}  // namespace pc
