// A printer job's bytes as the dot-matrix printer laid them out: character cells and dot
// runs on rows, then A4 pages. No drawing here; pdf.h draws the pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

// Sizes in points (1/72 inch) in the job's own coordinates: x from the left edge of the
// head's travel, y from the top of the job.
constexpr double kDotWidth = 72.0 / 160.0;      // one horizontal dot; a one-byte cell is 16
constexpr double kPitchUnit = 72.0 / 120.0;     // ESC T counts line pitch in 1/120 inch
constexpr int kDefaultPitch = 20;               // 1/6 inch
constexpr int kSingleCellDots = 16;
constexpr int kDoubleCellDots = 32;
constexpr int kMaxTabStops = 32;

// One printed character: its Shift-JIS code (one byte, or lead << 8 | trail).
struct Cell {
  double x = 0;
  uint16_t code = 0;
  bool wide = false;
};

// A filled rectangle of overlapping pin dots.
struct DotRun {
  double x = 0, y = 0, w = 0, h = 0;
};

// A row that printed something: the cells and runs [begin, end) of the job's lists.
struct Row {
  double top = 0;
  double height = 0;                 // the line pitch when the row started
  size_t cells_begin = 0, cells_end = 0;
  size_t runs_begin = 0, runs_end = 0;
  bool bottom_rule = false;          // holds a bottom junction column FF 0F 00
  bool sheet_end = false;            // the note line after a bottom rule, more follows
};

// What the renderer could not print, counted.
struct Skipped {
  size_t unknown_escapes = 0;        // ESC and the byte after it
  size_t bad_escapes = 0;            // ESC T / ESC ( / ESC U with wrong parameters
  size_t lone_lead_bytes = 0;        // a Shift-JIS lead byte without its trail
  size_t control_bytes = 0;          // control codes the printer ignores
  size_t ignored_tabs = 0;           // a TAB with no stop to its right
  bool truncated = false;            // the job ends inside a sequence or a character
  bool image_past_end = false;       // a bit image's count runs past the end of the job

  bool any() const;
  std::string describe() const;      // one line, empty when nothing was skipped
};

struct Job {
  std::vector<Cell> cells;
  std::vector<DotRun> runs;
  std::vector<Row> rows;
  double width = 0;                  // the widest row's right edge
  Skipped skipped;
  bool sheet = false;                // an order sheet: one page per bottom rule and note
};

Job parse_job(std::string_view bytes);

// A4 in points and the margin.
constexpr double kPageShort = 595.2756;
constexpr double kPageLong = 841.8898;
constexpr double kMargin = 28.3465;

// One page: the rows [row_begin, row_end) drawn from job y `origin_y` at the top margin,
// scaled by `scale`.
struct Page {
  double width = kPageShort, height = kPageLong;
  double scale = 1;
  double origin_y = 0;
  size_t row_begin = 0, row_end = 0;
};

std::vector<Page> paginate(const Job& job);

// The dot runs of a page's rows as fewer rectangles covering the same: runs of one column
// span that meet down the page are one, then runs of one band that meet across it.
std::vector<DotRun> page_runs(const Job& job, const Page& page);

}  // namespace printer
