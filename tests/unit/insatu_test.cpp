/*
 * Runs the printing functions on the Kitchen fixture and checks what comes out. Printed output
 * lands as files in pc::kPrintFolder, and jobs() reads them back as strings to compare byte for
 * byte. TestHost records the pauses and their screens, which is how the failure tests see what the
 * user is told.
 */
#include "common/insatu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testhost.h"
#include "tests/support/kitchen.h"

namespace {

class Printing : public Kitchen {
 protected:
  // The printer jobs made so far, oldest first.
  static std::vector<std::string> jobs() {
    // Directory order is unspecified, so the names are sorted first; oldest first therefore relies
    // on job names that sort by age.
    std::vector<std::string> names;
    if (!std::filesystem::exists(pc::kPrintFolder)) return {};
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(get_host(n));
    return out;
  }
};

TEST_F(Printing, TheOriginComesFromItsFileOrIsOneRowTwoColumns) {
  pc::test::TestHost host;
  const struct {
    const char* file;  // nullptr: no file
    int row, column;
  } cases[] = {
      {nullptr, 1, 2}, {"3\r\n5\r\n", 3, 5}, {"0\r\n0\r\n", 0, 0}, {"-2\r\n-1\r\n", -2, -1},
      {" 7\r\nx\r\n", 7, 0}, {"4\r\n", 4, 2}, {"12345\r\n6\r\n", 1234, 6},  // a line keeps its first 4 bytes
  };
  // The case without a file must stay first, because each later GYORETU.DAT remains on disk for
  // the cases after it.
  for (const auto& c : cases) {
    if (c.file != nullptr) put("GYORETU.DAT", c.file);
    // 99 matches no expected value, so an output left unset shows up.
    int row = 99, column = 99;
    insatukaisi(row, column);
    EXPECT_EQ(row, c.row) << (c.file ? c.file : "none");
    EXPECT_EQ(column, c.column) << (c.file ? c.file : "none");
  }
}

// A printer job that cannot be written is said, never passed over.
TEST_F(Printing, AJobThatCannotBeWrittenIsSaid) {
  pc::test::TestHost host;
  put_host("report.txt", "a line\r\n");
  put_host(pc::kPrintFolder, "a file where the folder of the jobs would be");
  lprint("report.txt");
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_NE(host.pause_screens[0].find(pc::test::u8(u8"PRNに書き込めません")), std::string::npos);
}

TEST_F(Printing, StartRowsAndColumns) {
  pc::test::TestHost host;
  pc::File prn;
  ASSERT_TRUE(open_printer(prn));
  kaisigyo(2, prn);
  kaisiretu(3, prn);
  prn.puts("x\r\n");
  // Negative counts print nothing: the job holds only the two blank rows, the three spaces and the
  // x.
  kaisigyo(-1, prn);
  kaisiretu(-5, prn);
  ASSERT_TRUE(prn.close());
  EXPECT_EQ(jobs(), std::vector<std::string>{" \r\n \r\n   x\r\n"});
}

TEST_F(Printing, LongLinesComeInPiecesThatNeverSplitACharacter) {
  pc::test::TestHost host;
  const std::string ascii(250, 'a');
  // A piece holds at most 199 bytes, so 250 becomes 199 + 51. Here the two-byte 漢 would straddle
  // that limit, so the piece ends at 198.
  const std::string kanji = std::string(198, 'b') + "漢字";  // the 199th byte begins 漢
  put_host("print.tmp", ascii + "\r\n" + kanji + "\r\nlast");
  lprint("print.tmp");
  EXPECT_EQ(jobs(), std::vector<std::string>{std::string(199, 'a') + "\r\n" + std::string(51, 'a') + "\r\n" +
                                             std::string(198, 'b') + "\r\n漢字\r\nlast\r\n"});
}

TEST_F(Printing, AMissingFileIsNotPrinted) {
  pc::test::TestHost host;
  lprint("print.tmp");
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  EXPECT_TRUE(pc::test::screen_has(u8"print.tmpがなくて印刷できません"));
}

}  // namespace
