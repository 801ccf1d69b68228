/*
 * Feeds byte strings to the line readers through in-memory files and compares the lines and
 * numbers that come out with a reference. For lines, the reference is either written out by hand
 * or is what read_text_line gives for the same bytes opened in text mode, which TextFileLines over
 * a file opened with "rb" has to match line for line. For numbers, the reference is strtod. The
 * random tests seed their generators with constants, so a failing input comes up again on the next
 * run.
 */
#include "common/textline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/dosfile.h"

namespace {

TEST(TextLine, ALongLineKeepsItsLimitAndLeavesTheNextLineInPlace) {
  const std::string huge(8 << 20, 'x');
  // The literal is split before "abc" because a hex escape takes as many hex digits as follow:
  // "\x40abc" would be read as one escape.
  const std::string bytes = huge + "\r\nsecond\r\n\x81\x40\x81\x40" + "abc\r\nlast";
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "r"));
  std::string line;
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, std::string(79, 'x'));
  EXPECT_LT(line.capacity(), 1024u);  // the rest of the line never stood in memory
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "second");
  // A limit of 3 falls after the lead byte of the second pair, so only the first pair is kept. The
  // rest of that line, the second pair and "abc", is skipped, and the next call starts at "last".
  ASSERT_TRUE(read_text_line(f, line, 3));
  EXPECT_EQ(line, "\x81\x40");  // never half a double-byte character
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(read_text_line(f, line, 79));
}

TEST(TextLine, ANulByteDoesNotJoinTwoLines) {
  // The length 8 has to be given, since a string built from the bare literal would stop at the NUL
  // and hold just "a".
  const std::string bytes("a\0b\r\nc\r\n", 8);
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "r"));
  std::string line;
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, std::string("a\0b", 3));
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "c");
}

TEST(TextLine, ALoneCrEndsTheLineInTextAndInBinaryMode) {
  for (const char* mode : {"r", "rb"}) {
    const std::string bytes = "a\rb\r\nc\r\n";
    pc::File f;
    ASSERT_TRUE(f.open_memory(bytes, mode));
    std::string line;
    ASSERT_TRUE(read_text_line(f, line, 79));
    EXPECT_EQ(line, "a") << mode;
    ASSERT_TRUE(read_text_line(f, line, 79));
    // The second line is "c", not "b": the bytes between the lone CR and the next LF are dropped
    // in both modes.
    EXPECT_EQ(line, "c") << mode;
    EXPECT_FALSE(read_text_line(f, line, 79));
  }
}

TEST(TextLine, ALongLineOfTheUntranslatedFileNeverStandsInMemory) {
  const std::string bytes = std::string(8 << 20, 'x') + "\r\nsecond\r\n";
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "rb"));
  TextFileLines lines(f);
  std::string line;
  ASSERT_TRUE(lines.next(line, 79));
  EXPECT_EQ(line, std::string(79, 'x'));
  EXPECT_LT(line.capacity(), 1024u);
  ASSERT_TRUE(lines.next(line, 79));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(lines.next(line, 79));
}

// Texts of CR, LF, Ctrl-Z, NUL, double-byte characters and long lines, some of them across
// the blocks the untranslated file is read in: its lines are those of the file in text mode.
TEST(TextLine, LinesOfTheUntranslatedFileAreTheLinesOfTheFileInTextMode) {
  std::mt19937_64 random(4);
  // The length 9 keeps the NUL and what follows it in the alphabet. Drawing 0x81, 0x82 and 0x40
  // singly gives whole pairs as well as lead bytes followed by CR, LF or the end of the text.
  const std::string alphabet("ab\r\n\x1A\0\x81\x40\x82", 9);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> lengths(0, 600);
  // With 4095 bytes in front, the first byte of a tail has offset 4095 and the second offset 4096.
  // In "\r\nb" the CR therefore ends the first 4096 bytes and the LF begins the next.
  const std::string block(4095, 'x');
  std::vector<std::string> texts = {"",       "\r\n",    "a", "a\r", "\x1A", "a\r\r\nb",
                                    "\r\x1A", "\n\n\r", std::string(300, 'x') + "\r\nb"};
  for (const char* tail : {"\r\nb", "a\r\nb", "\x1A\r\nb", "a\x1A", "ab\r\n", "\n", "\r", "ab\r\x1A"}) {
    texts.push_back(block + tail);
    texts.push_back("a\r\n" + block + block + tail + "c\r\n");
  }
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = lengths(random); n > 0; --n) {
      // n counts down, so a long run goes in wherever it passes a multiple of 97: a text that
      // starts at n = 200 gets two, at 194 and 97. Both run lengths, 90 and 1000, exceed the
      // largest limit of 79, so these lines get cut.
      text += n % 97 == 0 ? std::string(i % 10 == 0 ? 1000 : 90, 'y') : std::string(1, alphabet[pick(random)]);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // The small limits 3 and 4 make the cut fall on odd and even offsets, and so inside some
    // double-byte characters and between others.
    for (const size_t limit : {3, 4, 39, 79}) {
      pc::File text_mode, untranslated;
      ASSERT_TRUE(text_mode.open_memory(text, "r"));
      ASSERT_TRUE(untranslated.open_memory(text, "rb"));
      TextFileLines lines(untranslated);
      std::string expected, line;
      // The text-mode reader decides when to stop. The return values are compared before the
      // lines, so a reader that ends one line early or late fails here too.
      for (int k = 0;; ++k) {
        const bool more = read_text_line(text_mode, expected, limit);
        ASSERT_EQ(lines.next(line, limit), more) << testing::PrintToString(text) << " line " << k;
        if (!more) break;
        ASSERT_EQ(line, expected) << testing::PrintToString(text) << " line " << k;
      }
    }
  }
}

// Bit for bit what strtod gives, -0 and NaN included.
void expect_as_strtod(const std::string& text) {
  // The bits are compared because == would accept 0 for -0 and would reject a NaN against itself.
  EXPECT_EQ(std::bit_cast<uint64_t>(text_double(text)), std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)))
      << '"' << text << '"';
}

TEST(TextLine, ANumberReadsAsStrtodReadsIt) {
  for (const char* text : {"0.000000", "1.000000", "0.850000", "-0.000000", "-0", "+2.5", " \t\v\f\r\n3.25", ".5", "5.",
                           ".", "-", "", "abc", "1.2.3", "12x", "0x1A", "0X1p3", "1e3", "1.5E-2", "2.5e", "inf", "-nan",
                           "9007199254740992", "9007199254740993", "9007199254740993.0", "1234567890123456789",
                           "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001",
                           "00000000000000000001.5", "123.456789 garbage", "1\x81\x40", "4.9406564584124654e-324"}) {
    expect_as_strtod(text);
  }
  // 17 digits and 292 zeros make 1.7976931348623157e308, the largest finite double. The next text,
  // ending in 9 instead of 7, is beyond the range, and strtod returns infinity for it.
  expect_as_strtod("17976931348623157" + std::string(292, '0'));
  expect_as_strtod("17976931348623159" + std::string(292, '0') + ".5");
  // c_str() hands strtod the text up to the NUL, so the expected value is 7.5 and the "e3" behind
  // the NUL must not count.
  expect_as_strtod(std::string("7.5\0e3", 6));
}

TEST(TextLine, EveryWrittenQuantityReadsAsStrtodReadsIt) {
  std::mt19937_64 random(20);
  std::uniform_int_distribution<int> digits(0, 9);
  std::uniform_int_distribution<int> lengths(1, 24);
  std::uniform_int_distribution<int> scales(-30, 60);
  std::uniform_real_distribution<double> fractions(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    char written[96];
    // Magnitudes stay below 2^60, about 1.2e18, so sign, digits, point and six decimals fit easily
    // in 96 bytes. The smallest ones are written as 0.000000 or -0.000000.
    std::snprintf(written, sizeof written, "%lf", std::ldexp(fractions(random), scales(random)));
    expect_as_strtod(written);
    std::string typed;
    const int length = lengths(random);
    const int point = lengths(random);
    // point is at least 1, so a typed number starts with a digit; when point is not below length
    // the text has no point at all. Lengths up to 24 go beyond the digits a 64-bit integer can
    // hold.
    for (int k = 0; k < length; ++k) typed += k == point ? '.' : static_cast<char>('0' + digits(random));
    expect_as_strtod(typed);
  }
}

}  // namespace
