/*
 * Reads a printer byte stream into cells, dot runs and rows, then cuts the rows into pages. Parser
 * moves a head position over the bytes; characters and bit images open a row when they first print
 * on a line, and what can't be used is counted in Skipped instead of stopping the parse. The head
 * counts in dots, while positions and sizes stored in the Job are in points. paginate relies on
 * what the parser left: the job's width picks the page's orientation, and the sheet marks decide
 * between whole-sheet and flowing pages. page_runs then merges the dots of one page.
 */
#include "printer/job.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/sjis.h"

namespace printer {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

// Reads n decimal digits at s[pos]; false when one is not a digit.
bool read_number(std::string_view s, size_t pos, size_t n, int& value) {
  // The caller must have checked that n bytes are there; s[pos + i] is read untested.
  value = 0;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = static_cast<uint8_t>(s[pos + i]);
    if (!is_digit(b)) return false;
    value = value * 10 + (b - '0');
  }
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {}

  Job run() {
    while (pos_ < in_.size()) step();
    mark_sheet_ends();
    return std::move(job_);
  }

 private:
  std::string_view in_;
  size_t pos_ = 0;
  Job job_;
  double head_ = 0;          // dots from the left edge
  double y_ = 0;             // points from the top of the job
  int pitch_ = kDefaultPitch;
  std::vector<double> stops_;  // dots; empty: a stop every 8 one-byte columns
  // Cleared by a line feed only: after a bare CR, printing goes on in the same row.
  bool row_open_ = false;

  uint8_t at(size_t i) const { return static_cast<uint8_t>(in_[i]); }
  size_t left() const { return in_.size() - pos_; }

  void step() {
    uint8_t b = at(pos_);
    if (b == kEsc) return escape();
    if (b < 0x20 || b == 0x7F) return control(b);
    if (pc::is_sjis_lead(b)) return double_byte();
    ++pos_;
    // A blank moves the head without opening a row or widening the job, so a line of blanks alone
    // leaves no row.
    if (b == ' ') {
      head_ += kSingleCellDots;
      return;
    }
    put(b, false);
  }

  void control(uint8_t b) {
    ++pos_;
    if (b == '\r') {
      head_ = 0;
    } else if (b == '\n') {
      line_feed();
    } else if (b == '\t') {
      tab();
    } else {
      ++job_.skipped.control_bytes;
    }
  }

  // The head keeps its column; going back to the left edge takes a CR.
  void line_feed() {
    row_open_ = false;
    y_ += pitch_ * kPitchUnit;
  }

  void tab() {
    if (stops_.empty()) {
      const double every = 8 * kSingleCellDots;
      // The head moves on even when it stands on a stop: dot 160 goes to 256, and so does dot 128.
      head_ = (static_cast<long long>(head_ / every) + 1) * every;
      return;
    }
    auto next = std::upper_bound(stops_.begin(), stops_.end(), head_);
    if (next == stops_.end()) {
      ++job_.skipped.ignored_tabs;
      return;
    }
    head_ = *next;
  }

  void double_byte() {
    if (left() < 2) {
      ++pos_;
      // A lead byte at the very end counts both as lone and as a truncated job.
      ++job_.skipped.lone_lead_bytes;
      job_.skipped.truncated = true;
      return;
    }
    uint8_t lead = at(pos_), trail = at(pos_ + 1);
    if (!is_trail(trail)) {
      ++pos_;  // the byte after it takes effect on its own
      ++job_.skipped.lone_lead_bytes;
      return;
    }
    pos_ += 2;
    put(static_cast<uint16_t>(lead << 8 | trail), true);
  }

  Row& row() {
    if (!row_open_) {
      Row r;
      r.top = y_;
      // A pitch set later in the line doesn't change this row, but the line feed that ends the
      // line uses the new pitch.
      r.height = pitch_ * kPitchUnit;
      // Cells and runs are only appended, so each row owns one unbroken slice of both lists.
      r.cells_begin = r.cells_end = job_.cells.size();
      r.runs_begin = r.runs_end = job_.runs.size();
      job_.rows.push_back(r);
      row_open_ = true;
    }
    return job_.rows.back();
  }

  void widen(double right) { job_.width = std::max(job_.width, right); }

  void put(uint16_t code, bool wide) {
    Row& r = row();
    job_.cells.push_back(Cell{head_ * kDotWidth, code, wide});
    r.cells_end = job_.cells.size();
    head_ += wide ? kDoubleCellDots : kSingleCellDots;
    widen(head_ * kDotWidth);
  }

  void escape() {
    if (left() < 2) {
      ++pos_;
      job_.skipped.truncated = true;
      return;
    }
    uint8_t command = at(pos_ + 1);
    if (command == 'H') return reset();
    if (command == 'T') return line_pitch();
    if (command == '(') return tab_stops();
    if (command == 'U') return bit_image();
    pos_ += 2;
    ++job_.skipped.unknown_escapes;
  }

  void reset() {
    pos_ += 2;
    pitch_ = kDefaultPitch;
    stops_.clear();
  }

  // A sequence whose parameters are wrong: ESC and its command are skipped, what
  // followed them is read again as data.
  void bad_escape() {
    pos_ += 2;
    ++job_.skipped.bad_escapes;
  }

  void truncated() {
    pos_ = in_.size();
    job_.skipped.truncated = true;
  }

  void line_pitch() {
    if (left() < 4) return truncated();
    int value = 0;
    // A pitch of zero is refused, so a line feed always moves down. After ESC T 00 the two zeros
    // print as characters.
    if (!read_number(in_, pos_ + 2, 2, value) || value == 0) return bad_escape();
    pitch_ = value;
    pos_ += 4;
  }

  // ESC ( nnn,nnn,...,nnn .  with 1-based one-byte columns.
  void tab_stops() {
    // Collected apart, so that a bad or cut-off list leaves the old stops in force.
    std::vector<double> stops;
    size_t i = pos_ + 2;
    int value = 0, digits = 0;
    for (; i < in_.size(); ++i) {
      uint8_t b = at(i);
      if (is_digit(b) && digits < 3) {
        value = value * 10 + (b - '0');
        ++digits;
        continue;
      }
      // A fourth digit lands here too, as do an empty entry and column 0.
      if ((b != ',' && b != '.') || digits == 0 || value == 0) return bad_escape();
      // Stops past the limit are dropped but still checked. Column 9 lies at (9 - 1) * 16 = 128
      // dots.
      if (stops.size() < kMaxTabStops) stops.push_back((value - 1) * double(kSingleCellDots));
      value = digits = 0;
      if (b == '.') break;
    }
    if (i >= in_.size()) return truncated();
    std::sort(stops.begin(), stops.end());
    stops_ = std::move(stops);
    pos_ = i + 1;
  }

  // ESC U nnnn b0 b1 b2: one column of 24 dots, top byte first and the lowest bit of a
  // byte on top, printed nnnn times.
  void bit_image() {
    if (left() < 6) return truncated();
    int count = 0;
    if (!read_number(in_, pos_ + 2, 4, count)) return bad_escape();
    if (left() < 9) {
      pos_ = in_.size();
      job_.skipped.image_past_end = true;
      return;
    }
    uint8_t column[3] = {at(pos_ + 6), at(pos_ + 7), at(pos_ + 8)};
    pos_ += 9;
    // The column bytes are consumed, but no row opens.
    if (count == 0) return;
    dots(column, count);
    head_ += count;
  }

  void dots(const uint8_t column[3], int count) {
    Row& r = row();
    if (column[0] == 0xFF && column[1] == 0x0F && column[2] == 0x00) r.bottom_rule = true;
    const double v = pitch_ * kPitchUnit / 24;
    auto set = [&](int k) { return (column[k / 8] >> (k % 8)) & 1; };
    // Each stretch of set dots becomes one run. At the default pitch v is 0.5 point, so dots 0 to
    // 11 give a top of y_ - 0.25 and a height of 13 * 0.5 = 6.5 points.
    for (int k = 0; k < 24;) {
      if (!set(k)) {
        ++k;
        continue;
      }
      int end = k;
      while (end < 24 && set(end)) ++end;
      // A pin's dot overlaps its neighbours: half a pitch more on each side, so that a
      // one-dot gap closes and neighbouring rows' bars meet.
      DotRun run;
      run.x = (head_ - 0.25) * kDotWidth;
      run.w = (count + 0.5) * kDotWidth;
      run.y = y_ + (k - 0.5) * v;
      run.h = (end - k + 1) * v;
      job_.runs.push_back(run);
      k = end;
    }
    r.runs_end = job_.runs.size();
    widen((head_ + count) * kDotWidth);
  }

  // The note line after each bottom rule closes a page of an order sheet.
  void mark_sheet_ends() {
    bool after_rule = false;
    for (size_t i = 0; i < job_.rows.size(); ++i) {
      Row& r = job_.rows[i];
      if (r.bottom_rule) {
        job_.sheet = true;
        after_rule = true;
        continue;
      }
      // A row of dots alone doesn't count as the note; the wait goes on to the first row with
      // characters.
      if (!after_rule || r.cells_begin == r.cells_end) continue;
      // The job's last row stays unmarked; sheet_pages closes the remaining rows itself.
      r.sheet_end = i + 1 < job_.rows.size();
      after_rule = false;
    }
  }
};

void append_count(std::string& out, size_t n, const char* what) {
  if (n == 0) return;
  if (!out.empty()) out += ", ";
  out += std::to_string(n);
  out += ' ';
  out += what;
}

struct Frame {
  double width, height, scale;
};

// The upright width inside the margins is 538.58 points: 74 one-byte columns (532.8) stay upright,
// 75 (540) turn the page. Landscape holds 785.20 points, so 120 columns (864) shrink to about
// 0.91.
Frame frame_for(double job_width) {
  const double portrait = kPageShort - 2 * kMargin;
  if (job_width <= portrait) return {kPageShort, kPageLong, 1};
  const double landscape = kPageLong - 2 * kMargin;
  return {kPageLong, kPageShort, std::min(1.0, landscape / job_width)};
}

Page page_of(const Frame& f, double scale, double origin_y, size_t begin, size_t end) {
  Page p;
  p.width = f.width;
  p.height = f.height;
  p.scale = scale;
  p.origin_y = origin_y;
  p.row_begin = begin;
  p.row_end = end;
  return p;
}

// Rows run on to a new page when the next one would not fit.
std::vector<Page> flowing_pages(const Job& job, const Frame& f) {
  std::vector<Page> pages;
  // In job points, so a shrunk page holds more rows. At scale 1 an upright page has 785.20 points,
  // enough for 65 rows of 12 points.
  const double room = (f.height - 2 * kMargin) / f.scale;
  double top = 0;
  size_t begin = 0;
  for (size_t i = 0; i < job.rows.size(); ++i) {
    const Row& r = job.rows[i];
    if (i == begin || r.top + r.height - top <= room) continue;
    pages.push_back(page_of(f, f.scale, top, begin, i));
    // The new page starts at this row's top, which drops the blank lines before it.
    top = r.top;
    begin = i;
  }
  // An empty job still gets one page, with no rows.
  pages.push_back(page_of(f, f.scale, top, begin, job.rows.size()));
  return pages;
}

// Each page of an order sheet is one page, scaled down when it is taller than the page.
std::vector<Page> sheet_pages(const Job& job, const Frame& f) {
  std::vector<Page> pages;
  const double room = f.height - 2 * kMargin;
  double top = 0;
  size_t begin = 0;
  auto close = [&](size_t end) {
    const Row& last = job.rows[end - 1];
    double tall = last.top + last.height - top;
    // Seventy upright rows of 12 points are 840 tall, so that sheet shrinks to 785.20 / 840, about
    // 0.93.
    double scale = tall > 0 ? std::min(f.scale, room / tall) : f.scale;
    pages.push_back(page_of(f, scale, top, begin, end));
    // Blank lines after this row go to the top of the next sheet.
    top = last.top + last.height;
    begin = end;
  };
  for (size_t i = 0; i < job.rows.size(); ++i) {
    if (job.rows[i].sheet_end) close(i + 1);
  }
  if (begin < job.rows.size()) close(job.rows.size());
  return pages;
}

constexpr double kMeet = 1e-6;  // points between edges that meet

bool same(double a, double b) { return std::abs(a - b) <= kMeet; }

// A side of a run: its start and its length along one axis.
struct Side {
  double DotRun::*start;
  double DotRun::*length;
};

// Runs with the same `line` side that meet or overlap along `along` become one.
void join(std::vector<DotRun>& runs, Side line, Side along) {
  auto key = [&](const DotRun& d) { return std::tuple(d.*line.start, d.*line.length, d.*along.start); };
  std::sort(runs.begin(), runs.end(), [&](const DotRun& a, const DotRun& b) { return key(a) < key(b); });
  // Compacts in place: kept never passes the run being read, so no unread run is overwritten.
  size_t kept = 0;
  for (const DotRun& d : runs) {
    if (kept > 0) {
      DotRun& last = runs[kept - 1];
      const double end = last.*along.start + last.*along.length;
      if (same(last.*line.start, d.*line.start) && same(last.*line.length, d.*line.length) &&
          d.*along.start <= end + kMeet) {
        last.*along.length = std::max(end, d.*along.start + d.*along.length) - last.*along.start;
        continue;
      }
    }
    runs[kept++] = d;
  }
  runs.resize(kept);
}

}  // namespace

// Tests the same fields that describe puts into words, so describe is empty exactly when this is
// false.
bool Skipped::any() const {
  return unknown_escapes || bad_escapes || lone_lead_bytes || control_bytes || ignored_tabs || truncated ||
         image_past_end;
}

std::string Skipped::describe() const {
  std::string out;
  append_count(out, unknown_escapes, "unknown escape sequence(s)");
  append_count(out, bad_escapes, "escape sequence(s) with bad parameters");
  append_count(out, lone_lead_bytes, "lone Shift-JIS lead byte(s)");
  append_count(out, control_bytes, "control byte(s)");
  append_count(out, ignored_tabs, "TAB(s) past the last stop");
  if (image_past_end) {
    if (!out.empty()) out += ", ";
    out += "a bit image cut off by the end of the job";
  }
  if (truncated) {
    if (!out.empty()) out += ", ";
    out += "the job ends inside a sequence";
  }
  return out;
}

Job parse_job(std::string_view bytes) { return Parser(bytes).run(); }

std::vector<DotRun> page_runs(const Job& job, const Page& page) {
  std::vector<DotRun> runs;
  for (size_t i = page.row_begin; i < page.row_end; ++i) {
    const Row& r = job.rows[i];
    runs.insert(runs.end(), job.runs.begin() + r.runs_begin, job.runs.begin() + r.runs_end);
  }
  const Side across{&DotRun::x, &DotRun::w}, down{&DotRun::y, &DotRun::h};
  // Full columns in two rows of 12 points run from -0.25 to 12.25 and from 11.75 to 24.25, and
  // become one run 24.5 high. The second join then merges such bars side by side when their tops
  // and heights agree.
  join(runs, across, down);
  join(runs, down, across);
  return runs;
}

std::vector<Page> paginate(const Job& job) {
  Frame f = frame_for(job.width);
  if (job.sheet && !job.rows.empty()) return sheet_pages(job, f);
  return flowing_pages(job, f);
}

}  // namespace printer
