// 栄養素並び替え: column 3 of MNAME.DAT moves the nutrients in the food table, in
// MNAME.DAT and in every nutrient file together, or changes nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/hyoji.h"
#include "tests/support/kitchen.h"
#include "tests/support/pausehost.h"
#include "tests/support/kill.h"
#include "tests/support/snapshot.h"
#include "zorv/henkan.h"

namespace {

using pc::test::TestHost;
using pc::test::u8;

// The lines of a text of CR LF lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    // For a last line without its line end, at is npos, and substr stops at the end of the text. A
    // text that ends in CR LF gives no empty line after it.
    const size_t at = text.find("\r\n", start);
    lines.push_back(text.substr(start, at - start));
    start = at == std::string::npos ? text.size() : at + 2;
  }
  return lines;
}

// Positions 1 ... lines, each line of MNAME.DAT staying where it is.
std::vector<int> in_order(int lines = 27) {
  std::vector<int> p;
  for (int k = 1; k <= lines; ++k) p.push_back(k);
  return p;
}

// The positions with line (1-based) asking for position instead.
std::vector<int> with(std::vector<int> positions, size_t line, int position) {
  // Grows the list when line lies beyond it, which is how a 28th line is made. The list comes in
  // by value, so calls can be nested to change several lines.
  positions.resize(std::max(positions.size(), line));
  positions[line - 1] = position;
  return positions;
}

// Line k of MNAME.DAT names nutrient k and asks for position[k - 1]; a nutrient file's
// line k holds base + k.
class Reorder : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    std::vector<Food> list;
    for (int n = 1; n <= 3; ++n) {
      Food f{"食品" + std::to_string(n), {}};
      for (int i = 0; i < 25; ++i) f.e.element[i] = static_cast<float>(100 * n + i + 1);
      f.e.haiki = static_cast<float>(n);
      f.e.gun = static_cast<int16_t>(n);
      list.push_back(f);
    }
    foods(list);
    folder("KONDATE");
    put("KONDATE\\HS261001.CMR", values(1000));
    put("KONDATE\\AS261010.CMR", values(2000));
    put("KURVEX.DAT", values(3000));
    put("XGRAPH.DAT", values(4000));
  }
  // MNAME.DAT asking nutrients 1 and 2 to change places.
  static void first_two_swapped() { mname_with(with(with(in_order(), 1, 2), 2, 1)); }
  // The position is written with two digits, so a line that moves can be compared byte for byte
  // with its old text.
  static void mname_with(const std::vector<int>& positions) {
    std::vector<std::string> lines;
    for (size_t k = 0; k < positions.size(); ++k) {
      char position[16];
      std::snprintf(position, sizeof position, "%02d", positions[k]);
      const std::string name = k == 25 ? "廃棄率" : k == 26 ? "食品群" : "N" + std::to_string(k + 1);
      lines.push_back(name + " 6.1 " + position + " Y 100");
    }
    mname(lines);
  }
  // A width pads each number on the left with spaces, which makes the file larger and leaves its
  // values as they are.
  static std::string values(int base, size_t width = 0) {
    std::string text;
    for (int k = 1; k <= 25; ++k) {
      char line[64];
      std::snprintf(line, sizeof line, "%*.6f\r\n", static_cast<int>(width), static_cast<double>(base + k));
      text += line;
    }
    return text;
  }
  static void run_narabikae() {
    // The tests feed no keys, so a dry run would mean that narabikae stopped to wait for one.
    const pc::test::RunResult r = pc::test::run(narabikae);
    EXPECT_FALSE(r.dry);
    EXPECT_FALSE(r.ended);
  }
  static constexpr const char* kNutrientFiles[] = {"KONDATE\\HS261001.CMR", "KONDATE\\AS261010.CMR", "KURVEX.DAT",
                                                   "XGRAPH.DAT"};
};

// Moved by the positions: old line k stands on line positions[k - 1] after.
struct OrderCase {
  const char* name;
  std::vector<int> moved;  // the positions of the first lines; the others keep theirs
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Orders : public Reorder, public testing::WithParamInterface<OrderCase> {};

TEST_P(Orders, MoveEveryNutrientTogether) {
  std::vector<int> positions = in_order();
  std::copy(GetParam().moved.begin(), GetParam().moved.end(), positions.begin());
  mname_with(positions);
  TestHost host;
  const auto before = data_files();
  // Read before the run, which replaces the table these values come from.
  const std::vector<Element> old = {element_at(1), element_at(2), element_at(3)};
  run_narabikae();

  for (int n = 1; n <= 3; ++n) {
    const Element e = element_at(n);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(e.element[positions[k] - 1], old[n - 1].element[k]) << n << " " << k;
    // The waste rate and the food group are fields of their own outside element, so no order of
    // the nutrients may touch them.
    EXPECT_EQ(e.haiki, old[n - 1].haiki);
    EXPECT_EQ(e.gun, old[n - 1].gun);
  }
  const std::vector<std::string> was = lines_of(before.at("MNAME.DAT"));
  const std::vector<std::string> now = lines_of(get("MNAME.DAT"));
  ASSERT_EQ(now.size(), 27u);
  for (int k = 0; k < 27; ++k) EXPECT_EQ(now[positions[k] - 1], was[k]) << k;
  for (const char* name : kNutrientFiles) {
    std::string key = name;
    // data_files names its files with "/", while the names here have the DOS "\\".
    std::replace(key.begin(), key.end(), '\\', '/');
    const std::vector<std::string> file_was = lines_of(before.at(key));
    const std::vector<std::string> file_now = lines_of(get(name));
    ASSERT_EQ(file_now.size(), 25u) << name;
    for (int k = 0; k < 25; ++k) EXPECT_EQ(file_now[positions[k] - 1], file_was[k]) << name << " " << k;
  }
  EXPECT_EQ(get("FTABLE25.OLD"), before.at("FTABLE25.DAT"));
  EXPECT_EQ(get("MNAME.OLD"), before.at("MNAME.DAT"));
  EXPECT_TRUE(shown(host, 2, u8"現在のFTABLE25.DATをFTABLE25.OLDにRENAME"));
  EXPECT_TRUE(shown(host, 2, u8"現在のMNAME.DATをMNAME.OLDにRENAME"));
  EXPECT_TRUE(shown(host, 4, u8"並び替え終了しました"));
  EXPECT_TRUE(shown(host, 5, u8"4個のﾌｧｲﾙも並び替えました"));
}

INSTANTIATE_TEST_SUITE_P(Table, Orders,
                         testing::Values(OrderCase{"FirstTwoSwapped", {2, 1}}, OrderCase{"ThreeInACircle", {2, 3, 1}},
                                         OrderCase{"AllReversed", {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                                                   12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(Reorder, SwappingTheFirstTwoSwapsTheirValuesAndNames) {
  first_two_swapped();
  TestHost host;
  run_narabikae();
  EXPECT_EQ(element_at(2).element[0], 202.0f);
  EXPECT_EQ(element_at(2).element[1], 201.0f);
  EXPECT_EQ(element_at(2).element[2], 203.0f);
  EXPECT_EQ(lines_of(get("MNAME.DAT"))[0], "N2 6.1 01 Y 100");  // each line moves with its position
  EXPECT_EQ(lines_of(get("MNAME.DAT"))[1], "N1 6.1 02 Y 100");
  EXPECT_EQ(lines_of(get("KURVEX.DAT"))[0], "3002.000000");
  EXPECT_EQ(lines_of(get("KONDATE\\HS261001.CMR"))[1], "1001.000000");
}

TEST_F(Reorder, RunAgainItIsRefusedAndChangesNothing) {
  first_two_swapped();
  TestHost host;
  run_narabikae();
  const auto before = data_files();
  TestHost again;
  run_narabikae();
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(again, 2, u8"ftable25.oldがあります"));
  EXPECT_EQ(line_of(pc::test::screen_text(), 4), "");
}

// The first run puts each line of MNAME.DAT on the line it asks for: "N2 6.1 01" now stands first.
// The second run therefore finds the positions 1 to 27 in order, and has to write every file back
// with the same bytes, including the Ctrl-Z and the missing last line end.
TEST_F(Reorder, WithTheOldFilesRemovedASecondRunLeavesEveryFileAsItIs) {
  first_two_swapped();
  put("XGRAPH.DAT", values(4000) + "\x1a");  // a DOS editor's end of text
  std::string cmr = values(1000);
  cmr.resize(cmr.size() - 2);  // a last line without its line end
  put("KONDATE\\HS261001.CMR", cmr);
  TestHost host;
  run_narabikae();
  std::filesystem::remove(pc::host_path("data\\FTABLE25.OLD"));
  std::filesystem::remove(pc::host_path("data\\MNAME.OLD"));
  // Taken once the old backups are gone. The second run makes new ones, which are compared with
  // the files they were made from and then erased from the map, so that the rest can be compared
  // as a whole.
  auto before = data_files();
  TestHost again;
  run_narabikae();
  EXPECT_TRUE(shown(again, 4, u8"並び替え終了しました"));
  auto after = data_files();
  EXPECT_EQ(after.at("FTABLE25.OLD"), before.at("FTABLE25.DAT"));
  EXPECT_EQ(after.at("MNAME.OLD"), before.at("MNAME.DAT"));
  after.erase("FTABLE25.OLD");
  after.erase("MNAME.OLD");
  EXPECT_EQ(after, before);
}

// What stops the reordering before it changes anything.
struct RefusedCase {
  const char* name;
  std::vector<int> positions;  // of MNAME.DAT's lines
  const char8_t* message;
  int line;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public Reorder, public testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, LeavesEveryFileAsItWas) {
  const RefusedCase& c = GetParam();
  mname_with(c.positions);
  TestHost host;
  const auto before = data_files();
  run_narabikae();
  // The maps are compared whole, so a backup made before the refusal would fail the test too.
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(host, c.line, c.message));
  EXPECT_FALSE(shown(host, 4, u8"並び替え終了しました"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    testing::Values(RefusedCase{"APositionTwice", with(in_order(27), 2, 1), u8"MNAME.DATの2行目が正しくありません", 3},
                    RefusedCase{"ANutrientAtTheWasteRate", with(in_order(27), 5, 26),
                                u8"MNAME.DATの5行目が正しくありません", 3},
                    RefusedCase{"PositionZero", with(in_order(27), 3, 0), u8"MNAME.DATの3行目が正しくありません", 3},
                    RefusedCase{"TheLastTwoSwapped", with(with(in_order(27), 26, 27), 27, 26),
                                u8"MNAME.DATの26行目が正しくありません", 3},
                    RefusedCase{"TwentySixLines", in_order(26), u8"MNAME.DATの27行目が正しくありません", 3},
                    RefusedCase{"TwentyEightLines", with(in_order(27), 28, 28), u8"MNAME.DATの28行目が正しくありません",
                                3}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(Reorder, ALineWithoutPositionIsAtFault) {
  mname();
  std::string text = get("MNAME.DAT");
  // Takes 8 characters out and puts 6 back, so the position 7 goes together with the space before
  // it.
  text.replace(text.find("N7 6.1 7"), 8, "N7 6.1");
  put("MNAME.DAT", text);
  TestHost host;
  const auto before = data_files();
  run_narabikae();
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(host, 3, u8"MNAME.DATの7行目が正しくありません"));
}

TEST_F(Reorder, MissingAndBackupFilesStopIt) {
  struct Case {
    const char* name;
    bool remove;  // else the file is put there
    const char8_t* message;
    int line;
  };
  const Case cases[] = {{"FTABLE25.DAT", true, u8"data\\FTABLE25.DATがありません", 3},
                        {"MNAME.DAT", true, u8"data\\MNAME.DATがありません", 3},
                        {"FTABLE25.OLD", false, u8"ftable25.oldがあります", 2},
                        {"MNAME.OLD", false, u8"MNAME.OLDがあります", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a full set of files: this writes MNAME.DAT anew, also after the case
    // that removed it, and the backups are cleared below. Removing a backup that isn't there does
    // no harm, as remove then just returns false.
    mname();
    std::filesystem::remove(pc::host_path("data\\FTABLE25.OLD"));
    std::filesystem::remove(pc::host_path("data\\MNAME.OLD"));
    // Kept in memory because the first case removes the table, and the last line of the loop has
    // to put it back for the cases after it.
    const std::string table = get("FTABLE25.DAT");
    if (c.remove) std::filesystem::remove(pc::host_path(std::string("data\\") + c.name));
    if (!c.remove) put(c.name, "kept");
    TestHost host;
    const auto before = data_files();
    run_narabikae();
    EXPECT_EQ(data_files(), before);
    EXPECT_TRUE(shown(host, c.line, c.message));
    if (c.remove && !exists("FTABLE25.DAT")) put("FTABLE25.DAT", table);
  }
}

TEST_F(Reorder, ANutrientFileOfOtherLengthIsLeftAndNamed) {
  first_two_swapped();
  std::string short_plan = values(1000);
  // Cuts the text where the last line, 1025.000000, begins, which leaves 24 lines. KURVEX.DAT gets
  // an empty 26th line below, so both sides of 25 are tried.
  short_plan.resize(short_plan.rfind("1025"));
  put("KONDATE\\HS261001.CMR", short_plan);
  put("KURVEX.DAT", values(3000) + "\r\n");
  TestHost host;
  run_narabikae();
  EXPECT_EQ(get("KONDATE\\HS261001.CMR"), short_plan);
  EXPECT_EQ(get("KURVEX.DAT"), values(3000) + "\r\n");
  EXPECT_EQ(lines_of(get("XGRAPH.DAT"))[0], "4002.000000");
  EXPECT_TRUE(shown(host, 3, u8"KONDATE\\HS261001.CMRは25行ではありません"));
  EXPECT_TRUE(shown(host, 3, u8"KURVEX.DATは25行ではありません"));
  // The two files of the right length, AS261010.CMR and XGRAPH.DAT, are still moved; a file that
  // is left alone doesn't stop the others.
  EXPECT_TRUE(shown(host, 5, u8"2個のﾌｧｲﾙも並び替えました"));
}

TEST_F(Reorder, ATableThatCannotBeWrittenChangesNothing) {
  first_two_swapped();
  TestHost host;
  const auto before = data_files();
  {
    // The limit lasts only as long as this block, so the checks after it run without it.
    DiskFull full(300);  // the table has 318 bytes
    run_narabikae();
  }
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(shown(host, 3, u8"data\\FTABLE25.DATに書き込めません"));
}

TEST_F(Reorder, ANutrientFileThatCannotBeWrittenPutsEverythingBack) {
  first_two_swapped();
  // At width 40 each line has 42 bytes with its line end, 1050 for the file, which passes the
  // limit of 800. The other nutrient files have 25 lines of 13 bytes, 325 each, and are written
  // without trouble, so the failure comes when much of the work is already done.
  put("XGRAPH.DAT", values(4000, 40));  // written last, and larger than the disk allows
  TestHost host;
  const auto before = data_files();
  {
    DiskFull full(800);
    run_narabikae();
  }
  EXPECT_EQ(data_files(), before);
  EXPECT_FALSE(shown(host, 2, u8"現在のMNAME.DATをMNAME.OLDにRENAME"));
  EXPECT_TRUE(shown(host, 3, u8"data\\XGRAPH.DATに書き込めません"));
  EXPECT_FALSE(shown(host, 4, u8"並び替え終了しました"));
}

// Killed at any step of its commit, the reordering leaves the files as they were or as
// it makes them, byte for byte, once the next program has started.
TEST_F(Reorder, AKillAtAnyStepLeavesTheOldFilesOrTheNewOnes) {
  first_two_swapped();
  TestHost host;
  const auto before = data_files();
  const auto reorder = [] { pc::test::run(narabikae); };
  // Counting the steps lets the reordering run to its end once, so the files read next are the
  // finished result that the killed runs are measured against.
  const int steps = kill_test::steps_of(reorder);
  const auto after = data_files();
  ASSERT_EQ(after.at("FTABLE25.OLD"), before.at("FTABLE25.DAT"));
  const int temporaries = 2 + 4;  // the table, MNAME.DAT and the four nutrient files
  // 6 + 1 + 2 + 6 makes 15 steps. A step added to or taken from the commit fails here first,
  // before the loop below draws its border between old and new in the wrong place.
  ASSERT_EQ(steps, temporaries + 1 + 2 + temporaries);
  for (int k = 1; k <= steps; ++k) {
    // Every round has to start from the old files: the backups of a finished round would make the
    // next run refuse to start.
    restore_data_files(before);
    ASSERT_EQ(kill_test::run_killed_at(k, reorder), kill_test::kKilled) << k;
    kill_test::next_start("data\\");
    // Up to step 6 only temporaries have been written, and the old files must come back. From step
    // 7 on the reordering counts as done, and the next start has to complete it, backups included.
    EXPECT_TRUE(data_files() == (k <= temporaries ? before : after)) << "killed at step " << k;
  }
}

// Lines move whole: their bytes, with each line end (the LF and the CRs before it)
// staying by its position, and what follows a Ctrl-Z kept at the end.
struct LinesCase {
  const char* name;
  std::string file;
  std::string moved;  // with the first two lines swapped
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class MovedLines : public testing::TestWithParam<LinesCase> {};

// Lines first ... last (25 unless given), each with the line end.
std::string lines_from(int first, const char* end, int last = 25) {
  std::string text;
  for (int k = first; k <= last; ++k) text += std::to_string(k) + end;
  return text;
}

TEST_P(MovedLines, KeepTheirBytes) {
  const LinesCase& c = GetParam();
  pc::File f;
  // Opened as binary, so that the CRs and the Ctrl-Z reach read_eiyoso_lines as bytes of the file.
  ASSERT_TRUE(f.open_memory(c.file, "rb"));
  std::string bytes;
  TextLines text;
  ASSERT_TRUE(read_eiyoso_lines(f, bytes, text));
  EXPECT_EQ(bytes, c.file);
  Junjo junjo;
  // An entry holds the 1-based position its line goes to, so k + 1 leaves every line in place
  // until the swap below.
  for (int k = 0; k < kMnameLines; ++k) junjo[k] = k + 1;
  std::swap(junjo[0], junjo[1]);
  EXPECT_EQ(narabikae_text(text, junjo), c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MovedLines,
    testing::Values(LinesCase{"CrLf", "1.5\r\n2.5\r\n" + lines_from(3, "\r\n"),
                              "2.5\r\n1.5\r\n" + lines_from(3, "\r\n")},
                    LinesCase{"Lf", "1.5\n2.5\r\n" + lines_from(3, "\n"), "2.5\n1.5\r\n" + lines_from(3, "\n")},
                    LinesCase{"LastWithoutEnd", "1\r\n2\r\n" + lines_from(3, "\r\n", 24) + "25",
                              "2\r\n1\r\n" + lines_from(3, "\r\n", 24) + "25"},
                    LinesCase{"CtrlZ", "1\r\n2\r\n" + lines_from(3, "\r\n") + "\x1a\r\n",
                              "2\r\n1\r\n" + lines_from(3, "\r\n") + "\x1a\r\n"},
                    LinesCase{"OddBytes", std::string("\x81\x40 \0 1\r\r\n", 9) + "2\r\n" + lines_from(3, "\r\n"),
                              "2\r\r\n" + std::string("\x81\x40 \0 1\r\n", 8) + lines_from(3, "\r\n")}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(NutrientLines, AnEmptyLineMovedLastKeepsALineEnd) {
  const std::string file = "\r\n" + lines_from(2, "\r\n", 24) + "25";
  pc::File f;
  ASSERT_TRUE(f.open_memory(file, "rb"));
  std::string bytes;
  TextLines text;
  ASSERT_TRUE(read_eiyoso_lines(f, bytes, text));
  Junjo junjo;
  for (int k = 0; k < kMnameLines; ++k) junjo[k] = k + 1;
  std::swap(junjo[0], junjo[24]);
  EXPECT_EQ(narabikae_text(text, junjo), "25\r\n" + lines_from(2, "\r\n", 24) + "\r\n");
}

TEST(NutrientLines, AreTwentyFiveAsATextHasThem) {
  const struct {
    std::string file;
    bool ok;
  } cases[] = {{lines_from(1, "\r\n"), true},
               {lines_from(1, "\r\n") + "\r\n", false},
               {lines_from(2, "\r\n"), false},
               {lines_from(1, "\r\n").substr(0, lines_from(1, "\r\n").size() - 2), true},
               {lines_from(1, "\r\n") + "\x1a" + lines_from(1, "\r\n"), true},
               {"", false}};
  // One empty line too many makes 26 and is refused, as are 24 lines and an empty file. A missing
  // last line end does not matter, and the lines after a Ctrl-Z are not counted, so 25 before it
  // and 25 behind it are still 25.
  for (const auto& c : cases) {
    pc::File f;
    ASSERT_TRUE(f.open_memory(c.file, "rb"));
    std::string bytes;
    TextLines text;
    EXPECT_EQ(read_eiyoso_lines(f, bytes, text), c.ok) << c.file;
  }
}

}  // namespace
