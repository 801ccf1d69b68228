#include "common/textline.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dosfile.h"

namespace {

TEST(TextLine, ALongLineKeepsItsLimitAndLeavesTheNextLineInPlace) {
  const std::string huge(8 << 20, 'x');
  const std::string bytes = huge + "\r\nsecond\r\n\x81\x40\x81\x40" + "abc\r\nlast";
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "r"));
  std::string line;
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, std::string(79, 'x'));
  EXPECT_LT(line.capacity(), 1024u);  // the rest of the line never stood in memory
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "second");
  ASSERT_TRUE(read_text_line(f, line, 3));
  EXPECT_EQ(line, "\x81\x40");  // never half a double-byte character
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(read_text_line(f, line, 79));
}

TEST(TextLine, ANulByteDoesNotJoinTwoLines) {
  const std::string bytes("a\0b\r\nc\r\n", 8);
  pc::File f;
  ASSERT_TRUE(f.open_memory(bytes, "r"));
  std::string line;
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, std::string("a\0b", 3));
  ASSERT_TRUE(read_text_line(f, line, 79));
  EXPECT_EQ(line, "c");
}

}  // namespace
