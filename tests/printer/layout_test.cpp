// Job bytes to rows of cells and dot runs, and rows to A4 pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "printer/job.h"

namespace printer {
namespace {

// Opened in binary so that CR, ESC and image bytes arrive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string fixture(const std::string& relative) {
  std::string path = VAXEL_SOURCE_DIR;
  path += "/tests/";
  path += relative;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds one bit-image sequence: ESC U, a count of exactly four digits, then three bytes for a
// column of 24 dots that is repeated count times. The count must lie between 0 and 9999, since a
// fifth digit would make the unsigned padding length wrap round.
std::string image(int count, uint8_t b0, uint8_t b1, uint8_t b2) {
  std::string s = "\033U";
  std::string digits = std::to_string(count);
  s += std::string(4 - digits.size(), '0') + digits;
  s += static_cast<char>(b0);
  s += static_cast<char>(b1);
  s += static_cast<char>(b2);
  return s;
}

// Positions in a Job are in points; the expectations are easier to read in dots, where a one-byte
// cell is 16 wide.
double dots(double points) { return points / kDotWidth; }

// Stops are columns counted from 1, so stop n stands at (n - 1) * 16 dots: 004 is 48 and 065 is
// 1024.
const std::string kStops = "\033(004,007,010,040,048,053,060,065.\r";

TEST(PrinterLayout, TabStopsStandAtTheirColumnsInDots) {
  const double expected[] = {48, 96, 144, 624, 752, 832, 944, 1024};
  std::string bytes = kStops;
  // Each A moves the head 16 dots past its stop, so the next tab has to look for a stop to the
  // right: from 48 + 16 = 64 it goes on to 96.
  for (size_t i = 0; i < std::size(expected); ++i) bytes += "\tA";
  Job job = parse_job(bytes);
  ASSERT_EQ(job.cells.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_DOUBLE_EQ(dots(job.cells[i].x), expected[i]) << i;
  EXPECT_FALSE(job.skipped.any());
}

TEST(PrinterLayout, FrameJunctionsFallOnTheStops) {
  // A rule under w characters is w * 16 - 1 dots of 00 10 00 after a junction column.
  const int widths[] = {3, 3, 3, 30, 8, 5, 7, 5};
  std::string bytes;
  // One junction column and w * 16 - 1 rule columns make w * 16 dots, so three characters lead
  // from 0 to the next junction at 48, and the running sum ends at 1024.
  for (int w : widths) bytes += image(1, 0x00, 0x70, 0xFF) + image(w * 16 - 1, 0x00, 0x10, 0x00);
  bytes += image(1, 0x00, 0x70, 0xFF);
  Job job = parse_job(bytes);
  const double junctions[] = {0, 48, 96, 144, 624, 752, 832, 944, 1024};
  std::vector<double> found;
  for (const DotRun& r : job.runs) {
    // Picks the junctions out of all the runs. A junction column gives runs of 3 and 8 dots, which
    // are 4 and 9 dot pitches high; only the second passes the limit of 5, and the rule runs are
    // too wide or too low. A run starts a quarter dot left of its column, hence the 0.25.
    if (r.w < 2 * kDotWidth && r.h > 5 * (kDefaultPitch * kPitchUnit / 24)) found.push_back(dots(r.x) + 0.25);
  }
  ASSERT_EQ(found.size(), std::size(junctions));
  for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], junctions[i], 1e-9) << i;
  // The last junction is one column wide, 1024 + 1; the quarter dot of overlap does not count
  // towards the width.
  EXPECT_NEAR(dots(job.width), 1025, 1e-9);
}

TEST(PrinterLayout, TextAfterAJunctionStartsPastIt) {
  // The tab leads to 48, the junction takes 1 dot and the 8 empty columns move the head without
  // making a run, so A starts at 57.
  std::string bytes = kStops + "\t" + image(1, 0xFF, 0xFF, 0xFF) + image(8, 0, 0, 0) + "A";
  Job job = parse_job(bytes);
  ASSERT_EQ(job.cells.size(), 1u);
  EXPECT_DOUBLE_EQ(dots(job.cells[0].x), 48 + 9);
}

TEST(PrinterLayout, CellWidthsAreSixteenAndThirtyTwoDots) {
  // The blank takes 16 dots but makes no cell, so the gap shows only in the x values: B at 48, ｱ
  // at 80. The literal is split because B and C are hex digits and would otherwise be read as part
  // of the escapes before them.
  Job job = parse_job("A\x88\x9f" "B \xb1" "C");  // A, a two-byte kanji, B, blank, ｱ, C
  ASSERT_EQ(job.cells.size(), 5u);
  const double x[] = {0, 16, 48, 80, 96};
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(dots(job.cells[i].x), x[i]) << i;
  EXPECT_TRUE(job.cells[1].wide);
  EXPECT_EQ(job.cells[1].code, 0x889F);
}

// A sequence put in front of two lines, and the pitch they should then have.
struct PitchCase {
  std::string prefix;
  int pitch;
};

TEST(PrinterLayout, LinePitchInHundredTwentiethsOfAnInch) {
  // ESC T takes two digits, so 8 is written 08. ESC H brings back the default of 20, also after
  // another pitch was set.
  const PitchCase cases[] = {{"", 20}, {"\033T15", 15}, {"\033T24", 24}, {"\033T15\033H", 20}, {"\033T08", 8}};
  for (const PitchCase& c : cases) {
    Job job = parse_job(c.prefix + "A\r\nB\r\n");
    ASSERT_EQ(job.rows.size(), 2u) << c.prefix;
    EXPECT_DOUBLE_EQ(job.rows[1].top, c.pitch * kPitchUnit) << c.prefix;
    EXPECT_DOUBLE_EQ(job.rows[1].height, c.pitch * kPitchUnit) << c.prefix;
  }
}

// The three bytes of an image column and the runs of set dots expected from them, top to bottom.
struct DotCase {
  uint8_t b0, b1, b2;
  std::vector<std::pair<int, int>> runs;  // first dot, dots
};

TEST(PrinterLayout, LowestBitIsTheTopDotAndDotsOverlapHalfAPitch) {
  const DotCase cases[] = {
      {0x01, 0x00, 0x00, {{0, 1}}},
      {0x00, 0x10, 0x00, {{12, 1}}},
      {0x00, 0x70, 0xFF, {{12, 3}, {16, 8}}},
      {0xFF, 0x0F, 0x00, {{0, 12}}},
      {0xFF, 0xFF, 0xFF, {{0, 24}}},
      {0x00, 0x00, 0x80, {{23, 1}}},
  };
  // The 24 dots of a column share one line pitch. Bits count from the lowest of the first byte, so
  // 0x10 in the second byte is dot 8 + 4 = 12. That single dot starts at 11.5 v and is 2 v high,
  // half a pitch over on either side.
  const double v = 15 * kPitchUnit / 24;
  for (const DotCase& c : cases) {
    // The line feed puts the image in the second row, so that y is seen to include the top of the
    // row. Three equal columns make one run of 3 + 0.5 dots.
    Job job = parse_job("\033T15\r\n" + image(3, c.b0, c.b1, c.b2));
    ASSERT_EQ(job.runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const double top = 15 * kPitchUnit;
      EXPECT_NEAR(job.runs[i].y, top + (c.runs[i].first - 0.5) * v, 1e-9);
      EXPECT_NEAR(job.runs[i].h, (c.runs[i].second + 1) * v, 1e-9);
      EXPECT_NEAR(job.runs[i].w, 3.5 * kDotWidth, 1e-9);
    }
  }
}

TEST(PrinterLayout, NeighbouringBarsMeet) {
  Job job = parse_job("\033T15" + image(1, 0xFF, 0xFF, 0xFF) + "\r\n" + image(1, 0xFF, 0xFF, 0xFF));
  ASSERT_EQ(job.runs.size(), 2u);
  // The first bar ends at 24.5 dot pitches and the second starts at 23.5, so a vertical rule drawn
  // line by line has no gaps.
  EXPECT_GE(job.runs[0].y + job.runs[0].h, job.runs[1].y);
}

// Damaged input, the cells that should survive it, and the counters it should raise.
struct BadCase {
  std::string bytes;
  std::string text;     // the one-byte cells that print
  std::vector<int> x;   // and their columns in dots
  Skipped skipped;
};

// Takes a pointer to a counter, so that a case can name the one counter it expects to be 1 while
// the rest stay at their defaults.
Skipped skipped_with(size_t Skipped::*field) {
  Skipped s;
  s.*field = 1;
  return s;
}

Skipped truncated() {
  Skipped s;
  s.truncated = true;
  return s;
}

TEST(PrinterLayout, BadInputPrintsWhatItCanAndCountsTheRest) {
  Skipped lead_at_end = truncated();
  lead_at_end.lone_lead_bytes = 1;
  Skipped past_end;
  past_end.image_past_end = true;
  // An unknown escape loses its ESC and the byte after it. One with bad digits loses only ESC and
  // its letter, and the rest prints as text; a pitch of 00 counts as bad too. A lone lead byte is
  // dropped, but the tab or line end after it still acts. With no stops set, a tab goes to column
  // 8, 128 dots. In the last case the single stop is at 16, so the second tab finds none and is
  // ignored.
  const BadCase cases[] = {
      {"A\033ZB", "AB", {0, 16}, skipped_with(&Skipped::unknown_escapes)},
      {"A\033\x81" "B", "AB", {0, 16}, skipped_with(&Skipped::unknown_escapes)},
      {"\x81 A", "A", {16}, skipped_with(&Skipped::lone_lead_bytes)},
      {"\x81\tA", "A", {128}, skipped_with(&Skipped::lone_lead_bytes)},
      {"\x81\r\nA", "A", {0}, skipped_with(&Skipped::lone_lead_bytes)},
      {"AB\x81", "AB", {0, 16}, lead_at_end},
      {"A\033U0005\xff", "A", {0}, past_end},
      {"A\033U00", "A", {0}, truncated()},
      {"A\033(004,007", "A", {0}, truncated()},
      {"A\033T1", "A", {0}, truncated()},
      {"A\033", "A", {0}, truncated()},
      {"\033TxyA", "xyA", {0, 16, 32}, skipped_with(&Skipped::bad_escapes)},
      {"\033T00A", "00A", {0, 16, 32}, skipped_with(&Skipped::bad_escapes)},
      {"\033U00x1A", "00x1A", {0, 16, 32, 48, 64}, skipped_with(&Skipped::bad_escapes)},
      {"\033(4,x.A", "4,x.A", {0, 16, 32, 48, 64}, skipped_with(&Skipped::bad_escapes)},
      {"\007A\f", "A", {0}, [] { Skipped s; s.control_bytes = 2; return s; }()},
      {"\033(002.\r\t\tA", "A", {16}, skipped_with(&Skipped::ignored_tabs)},
  };
  for (const BadCase& c : cases) {
    Job job = parse_job(c.bytes);
    std::string text;
    std::vector<int> x;
    for (const Cell& cell : job.cells) {
      text += static_cast<char>(cell.code);
      x.push_back(static_cast<int>(dots(cell.x)));
    }
    EXPECT_EQ(text, c.text) << c.bytes;
    EXPECT_EQ(x, c.x) << c.bytes;
    // Each counter is compared separately, so damage that is counted under the wrong heading fails
    // as well.
    const Skipped& s = job.skipped;
    EXPECT_EQ(s.unknown_escapes, c.skipped.unknown_escapes) << c.bytes;
    EXPECT_EQ(s.bad_escapes, c.skipped.bad_escapes) << c.bytes;
    EXPECT_EQ(s.lone_lead_bytes, c.skipped.lone_lead_bytes) << c.bytes;
    EXPECT_EQ(s.control_bytes, c.skipped.control_bytes) << c.bytes;
    EXPECT_EQ(s.ignored_tabs, c.skipped.ignored_tabs) << c.bytes;
    EXPECT_EQ(s.truncated, c.skipped.truncated) << c.bytes;
    EXPECT_EQ(s.image_past_end, c.skipped.image_past_end) << c.bytes;
    EXPECT_FALSE(s.describe().empty()) << c.bytes;
  }
}

TEST(PrinterLayout, SkippedSaysWhat) {
  Skipped s;
  EXPECT_EQ(s.describe(), "");
  s.unknown_escapes = 3;
  s.truncated = true;
  // Counters at zero are left out, and the rest are joined by commas.
  EXPECT_EQ(s.describe(), "3 unknown escape sequence(s), the job ends inside a sequence");
}

TEST(PrinterLayout, TenMegabytesOfAnyBytesLayOut) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(12);
  std::string bytes(10 << 20, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  Job job = parse_job(bytes);
  EXPECT_FALSE(job.rows.empty());
  std::vector<Page> pages = paginate(job);
  ASSERT_FALSE(pages.empty());
  // The last page must reach the last row, or rows would have been lost on the way.
  EXPECT_EQ(pages.back().row_end, job.rows.size());
}

TEST(PrinterLayout, TenMegabytesOfBitImageLayOut) {
  // Each sequence is 9 bytes and gives one run of 9999 columns; parsing does not join neighbours.
  // No line ends, so everything is one row on one page, and the scale gets tiny but must stay
  // above 0.
  std::string column = image(9999, 0xFF, 0xFF, 0xFF);
  std::string bytes;
  while (bytes.size() < (10u << 20)) bytes += column;
  Job job = parse_job(bytes);
  EXPECT_EQ(job.runs.size(), bytes.size() / column.size());
  std::vector<Page> pages = paginate(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(pages[0].scale, 0);
}

struct WidthCase {
  int columns;
  bool landscape;
};

TEST(PrinterPages, TheWidestLineDecidesOrientationAndScale) {
  // 74 and 75 columns stand on either side of the change to landscape, 109 is the widest tested
  // line that is drawn at full size, and 130 and 190 have to shrink.
  const WidthCase cases[] = {{40, false}, {74, false}, {75, true}, {109, true}, {130, true}, {190, true}};
  for (const WidthCase& c : cases) {
    Job job = parse_job("A\r\n" + std::string(c.columns, 'x') + "\r\n");
    std::vector<Page> pages = paginate(job);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(p.width > p.height, c.landscape) << c.columns;
    const double drawn = c.columns * kSingleCellDots * kDotWidth * p.scale;
    EXPECT_LE(drawn, p.width - 2 * kMargin + 1e-6) << c.columns;
    // A line that is too wide is shrunk just enough to fill the space between the margins; a
    // narrower one is never enlarged.
    if (c.columns > 109) {
      EXPECT_NEAR(drawn, p.width - 2 * kMargin, 1e-6) << c.columns;
    } else {
      EXPECT_EQ(p.scale, 1) << c.columns;
    }
  }
}

TEST(PrinterPages, RowsRunOnWhenTheNextWouldNotFit) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "line\r\n";
  Job job = parse_job(bytes);
  std::vector<Page> pages = paginate(job);
  // The cast rounds down, since a row that fits only in part belongs to the next page.
  const size_t per_page = static_cast<size_t>((kPageLong - 2 * kMargin) / (kDefaultPitch * kPitchUnit));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].row_end, per_page);
  EXPECT_EQ(pages[1].row_begin, per_page);
  // The origin is the top of the page's first row, so subtracting it brings the second page back
  // to the upper margin.
  EXPECT_DOUBLE_EQ(pages[1].origin_y, job.rows[per_page].top);
}

TEST(PrinterPages, ThePrintOriginMovesTheFirstLine) {
  Job job = parse_job(" \r\n \r\n \r\n     Menu\r\n");
  std::vector<Page> pages = paginate(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_DOUBLE_EQ(pages[0].origin_y, 0);
  // Lines of blanks make no row but still move the head down. The single row therefore starts
  // three pitches down, and as the origin stays 0 the space above it is kept.
  ASSERT_EQ(job.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(job.rows[0].top, 3 * kDefaultPitch * kPitchUnit);
  EXPECT_DOUBLE_EQ(dots(job.cells[0].x), 5 * 16);
}

// An order sheet from the fixtures and the number of pages it must fill.
struct SheetCase {
  const char* file;
  size_t pages;
};

TEST(PrinterPages, EachPageOfAnOrderSheetEndsAtItsNote) {
  const SheetCase cases[] = {{"utility/expected/chumon30.prn", 2},
                             {"utility/expected/chumon_shokei.prn", 3},
                             {"utility/expected/chumon_kara.prn", 1}};
  for (const SheetCase& c : cases) {
    Job job = parse_job(fixture(c.file));
    EXPECT_TRUE(job.sheet) << c.file;
    EXPECT_FALSE(job.skipped.any()) << c.file << ": " << job.skipped.describe();
    std::vector<Page> pages = paginate(job);
    ASSERT_EQ(pages.size(), c.pages) << c.file;
    for (const Page& p : pages) {
      // row_end is one past the last row. That row must own a cell before its first one is looked
      // at, hence the ASSERT below.
      const Row& last = job.rows[p.row_end - 1];
      ASSERT_LT(last.cells_begin, last.cells_end) << c.file;
      EXPECT_EQ(job.cells[last.cells_begin].code, 0x81A6) << c.file;  // ※
      EXPECT_LE((last.top + last.height - p.origin_y) * p.scale, p.height - 2 * kMargin + 1e-6) << c.file;
    }
  }
}

TEST(PrinterPages, AnOrderSheetTallerThanThePageIsScaledDown) {
  // A rule followed by a row that starts with ※ closes a page. The 400 rows before it, at 15/120
  // inch each, are 50 inches high, far more than A4, and the page is shrunk instead of being split
  // before its note.
  std::string rule = image(1, 0xFF, 0x0F, 0x00) + "\r\n";
  std::string bytes = "\033T15";
  for (int i = 0; i < 400; ++i) bytes += "row\r\n";
  bytes += rule + "\x81\xa6 note\r\nnext\r\n";
  Job job = parse_job(bytes);
  std::vector<Page> pages = paginate(job);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_LT(pages[0].scale, 1);
  EXPECT_EQ(pages[1].scale, 1);
  const Row& note = job.rows[pages[0].row_end - 1];
  // The note's bottom edge lands exactly on the lower margin. The first page has its origin at 0,
  // so nothing is subtracted here.
  EXPECT_NEAR((note.top + note.height) * pages[0].scale, pages[0].height - 2 * kMargin, 1e-6);
}

TEST(PrinterPages, AnEmptyJobIsOneEmptyPage) {
  std::vector<Page> pages = paginate(parse_job(""));
  ASSERT_EQ(pages.size(), 1u);
  // The page has an empty row range, so code that looks at its last row must check for that first.
  EXPECT_EQ(pages[0].row_begin, pages[0].row_end);
}

TEST(PrinterPages, JobsWithoutControlSequencesSkipNothing) {
  const char* files[] = {"screen/expected/ichinichi_day.prn", "screen/expected/kondate_sheet.prn",
                         "utility/expected/tukiheikin.prn", "utility/expected/kensakuheikin.prn"};
  for (const char* f : files) {
    Job job = parse_job(fixture(f));
    EXPECT_FALSE(job.skipped.any()) << f << ": " << job.skipped.describe();
    EXPECT_FALSE(job.sheet) << f;
  }
}

// A job of one row holding `runs`, and its one page.
Job job_of_runs(const std::vector<DotRun>& runs) {
  Job job;
  job.runs = runs;
  Row row;
  row.runs_end = runs.size();
  job.rows.push_back(row);
  return job;
}

// Sets only the end of the range; the other fields keep their defaults.
Page page_of_rows(const Job& job) {
  Page p;
  p.row_end = job.rows.size();
  return p;
}

// Orders by all four fields, so that results can be compared whatever order page_runs returns them
// in.
bool before(const DotRun& a, const DotRun& b) { return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h); }

struct JoinCase {
  const char* what;
  std::vector<DotRun> runs, joined;
};

TEST(PrinterPages, DotRunsThatMeetAreJoined) {
  // Runs are given as x, y, w, h. Stacked runs join only if x and width agree, runs in a row only
  // if y and height agree. A gap of 0.01 stays open, but a rounding error does not keep runs
  // apart. In the last case three 1 x 1 runs first become a 1 x 3 column, which only then matches
  // its 2 x 3 neighbour and gives 3 x 3.
  const JoinCase cases[] = {
      {"stacked, edge on edge", {{1, 0, 2, 3}, {1, 3, 2, 4}}, {{1, 0, 2, 7}}},
      {"stacked, overlapping", {{1, 0, 2, 3}, {1, 2, 2, 4}}, {{1, 0, 2, 6}}},
      {"stacked, one inside the other", {{1, 0, 2, 9}, {1, 2, 2, 4}}, {{1, 0, 2, 9}}},
      {"stacked, edges a rounding apart", {{1, 0, 2, 0.1 + 0.2}, {1, 0.3, 2, 1}}, {{1, 0, 2, 1.3}}},
      {"stacked, a gap between", {{1, 0, 2, 3}, {1, 3.01, 2, 4}}, {{1, 0, 2, 3}, {1, 3.01, 2, 4}}},
      {"stacked, other widths", {{1, 0, 2, 3}, {1, 3, 3, 4}}, {{1, 0, 2, 3}, {1, 3, 3, 4}}},
      {"in a row, edge on edge, out of order", {{5, 1, 4, 2}, {2, 1, 3, 2}}, {{2, 1, 7, 2}}},
      {"in a row, other heights", {{2, 1, 3, 2}, {5, 1, 4, 3}}, {{2, 1, 3, 2}, {5, 1, 4, 3}}},
      {"a column of three, then the row it makes", {{0, 0, 1, 1}, {0, 2, 1, 1}, {0, 1, 1, 1}, {1, 0, 2, 3}},
       {{0, 0, 3, 3}}},
  };
  for (const JoinCase& c : cases) {
    const Job job = job_of_runs(c.runs);
    std::vector<DotRun> got = page_runs(job, page_of_rows(job));
    std::vector<DotRun> want = c.joined;
    std::sort(got.begin(), got.end(), before);
    std::sort(want.begin(), want.end(), before);
    ASSERT_EQ(got.size(), want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << c.what;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << c.what;
      EXPECT_NEAR(got[i].w, want[i].w, 1e-9) << c.what;
      EXPECT_NEAR(got[i].h, want[i].h, 1e-9) << c.what;
    }
  }
}

// Edges count as covered, so two runs that only touch leave no gap between them.
bool covers(const std::vector<DotRun>& runs, double x, double y) {
  for (const DotRun& d : runs) {
    if (x >= d.x && x <= d.x + d.w && y >= d.y && y <= d.y + d.h) return true;
  }
  return false;
}

// Points just inside and just outside every corner of the runs, and their centres.
std::vector<std::pair<double, double>> probes(const std::vector<DotRun>& runs) {
  // The probes stand off the edges by more than rounding can shift them. Each run gives 17 points:
  // its centre and a grid of 4 by 4 around its corners.
  const double e = 1e-3;
  std::vector<std::pair<double, double>> out;
  for (const DotRun& d : runs) {
    out.emplace_back(d.x + d.w / 2, d.y + d.h / 2);
    for (double x : {d.x - e, d.x + e, d.x + d.w - e, d.x + d.w + e})
      for (double y : {d.y - e, d.y + e, d.y + d.h - e, d.y + d.h + e}) out.emplace_back(x, y);
  }
  return out;
}

// Only the runs of the page's own rows, joined, and covering what they cover.
TEST(PrinterPages, AnOrderSheetsJoinedRunsCoverWhatItsRunsCover) {
  const char* files[] = {"utility/expected/chumon30.prn", "utility/expected/chumon_shokei.prn"};
  for (const char* f : files) {
    const Job job = parse_job(fixture(f));
    for (const Page& p : paginate(job)) {
      // The runs of successive rows follow one another in job.runs, so the first row's begin and
      // the last row's end enclose the page's share.
      const std::vector<DotRun> runs(job.runs.begin() + job.rows[p.row_begin].runs_begin,
                                     job.runs.begin() + job.rows[p.row_end - 1].runs_end);
      const std::vector<DotRun> joined = page_runs(job, p);
      // Without this, a page_runs that returned its input unchanged would pass the comparison
      // below.
      EXPECT_LT(joined.size(), runs.size() / 2) << f;
      // Both sets are probed: points from the original runs show ink that was lost, points from
      // the joined ones show ink that was added.
      std::vector<std::pair<double, double>> points = probes(runs), more = probes(joined);
      points.insert(points.end(), more.begin(), more.end());
      size_t differ = 0;
      for (auto [x, y] : points) differ += covers(runs, x, y) != covers(joined, x, y);
      EXPECT_EQ(differ, 0u) << f << " page from row " << p.row_begin;
    }
  }
}

}  // namespace
}  // namespace printer
