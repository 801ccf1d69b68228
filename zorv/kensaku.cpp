#include "kensaku.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytescan.h"
#include "common/env.h"
#include "common/menu.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "shokuhin.h"

FixedStr<49> klist[kKensakuMax + 1];
int sento = 1;
int xi = 1;

namespace {

constexpr size_t kMojiMax = 42;
constexpr int kRowCells = 40;
constexpr std::string_view kBlankRow = "                                        ";
static_assert(kBlankRow.size() == kRowCells);
constexpr size_t kBlockSize = 32 * 1024;
// A longer line keeps only its beginning: the search looks at 42 bytes of a line.
constexpr size_t kLongestLine = 4096;

// The cells blanked and the cursor back at their start, added to out.
void append_blank(std::string& out, int x, int y, int n) {
  append_locate(out, x, y, 0);
  out.append(static_cast<size_t>(n), ' ');
  append_locate(out, x, y, 0);
}

// A second byte of a pair, as the console reads one.
bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// A byte the console puts in a cell by itself.
bool is_single(uint8_t b) { return b >= 0x20 && !pc::is_sjis_lead(b); }

// How many bytes at the start of text are single cells.
size_t singles_run(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_single(static_cast<uint8_t>(text[i]))) ++i;
  return i;
}

// Where a row of the list leaves its text, when it can be put straight into the cells:
// a plain text has one cell a byte, and its pairs start at the offsets kept.
struct PlainRow {
  int x, y;
  std::string_view text;
  std::array<uint8_t, pc::kColumns / 2> pairs;
  size_t pair_count;
};

// A plain text that stays on its line (characters in whole pairs, no control byte), or
// none: any other text only the console can draw.
std::optional<PlainRow> plain_row(int x, int y, std::string_view text) {
  if (x < 0 || x + kRowCells > pc::kColumns || text.size() > static_cast<size_t>(pc::kColumns - x) || y < 0 || y >= pc::kLines) {
    return std::nullopt;
  }
  PlainRow row{x, y, text, {}, 0};
  for (size_t i = singles_run(text); i < text.size(); i += singles_run(text.substr(i))) {
    if (!pc::is_sjis_lead(static_cast<uint8_t>(text[i])) || i + 1 == text.size() || !is_trail(static_cast<uint8_t>(text[i + 1]))) return std::nullopt;
    row.pairs[row.pair_count++] = static_cast<uint8_t>(i);
    i += 2;
  }
  return row;
}

// A row of the list, added to out. A plain text that stays on its line is written
// first and padded to the row's width, which leaves the same cells as blanking the row
// and writing the text over it; any other text is written over the blanked row.
void append_row(std::string& out, int x, int y, std::string_view text) {
  if (!plain_row(x, y, text)) {
    append_blank(out, x, y, kRowCells);
    out += text;
    return;
  }
  append_locate(out, x, y, 0);
  out += text;
  if (text.size() < kRowCells) out.append(kRowCells - text.size(), ' ');
}

// The cells the console leaves for a plain row written and padded to the row's width,
// which are those of blanking the row and writing the text over it; in the console's
// colour, without its cursor.
void put_row(const PlainRow& row) {
  pc::Screen& s = pc::screen();
  const uint8_t attr = pc::console().attribute();
  size_t at = 0;
  for (size_t k = 0; k < row.pair_count; ++k) {
    const size_t lead = row.pairs[k];
    s.put_singles(row.x + static_cast<int>(at), row.y, row.text.substr(at, lead - at), attr);
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(row.text[lead]) << 8 | static_cast<uint8_t>(row.text[lead + 1]));
    s.put_double(row.x + static_cast<int>(lead), row.y, code, attr);
    at = lead + 2;
  }
  s.put_singles(row.x + static_cast<int>(at), row.y, row.text.substr(at), attr);
  if (row.text.size() < kRowCells) s.put_singles(row.x + static_cast<int>(row.text.size()), row.y, kBlankRow.substr(row.text.size()), attr);
}

// The console writes the row's last character once more, so its cursor ends where
// writing the row leaves it: past the text, or at the line's end with a wrap to come.
std::string cursor_after(const PlainRow& row) {
  const size_t size = row.text.size();
  const bool ends_in_pair = row.pair_count > 0 && row.pairs[row.pair_count - 1] + 2u == size;
  const size_t last = ends_in_pair ? size - 2 : size > 0 ? size - 1 : 0;
  std::string bytes;
  append_locate(bytes, row.x + static_cast<int>(last), row.y, 0);
  bytes += row.text.substr(last);
  return bytes;
}

void blank_cells(int x, int y, int n) {
  std::string bytes;
  append_blank(bytes, x, y, n);
  pc::con_puts(bytes);
}

// The number a typed text begins with (its leading digits), 0 when there are none.
int leading_number(std::string_view moji) {
  int v = 0;
  for (char c : moji) {
    if (c < '0' || c > '9') break;
    v = v < 100000 ? v * 10 + (c - '0') : v;
  }
  return v;
}

// A text file in blocks of whole lines, as text mode reads it: Ctrl-Z ends the text.
// A line longer than kLongestLine keeps only its beginning, so memory stays bounded
// whatever the file holds. Reads start small and grow to kBlockSize, so a short file
// never costs a large buffer.
class LineBlocks {
 public:
  explicit LineBlocks(pc::File& f) : f_(f) {}

  // The next lines, each ended by LF but maybe the file's last; empty at the end.
  std::string_view next() {
    if (handed_out_ > 0) std::memmove(buf_.get(), buf_.get() + handed_out_, size_ - handed_out_);
    size_ -= handed_out_;
    for (;;) {
      const std::string_view held(buf_.get(), size_);
      const size_t last_newline = held.rfind('\n');
      if (last_newline != std::string_view::npos || ended_) {
        handed_out_ = last_newline != std::string_view::npos ? last_newline + 1 : size_;
        return held.substr(0, handed_out_);
      }
      if (size_ > kLongestLine) {
        size_ = kLongestLine;
        skipping_ = true;
      }
      read_more();
    }
  }

 private:
  void read_more() {
    make_room(size_ + read_size_);
    char* fresh = buf_.get() + size_;
    size_t n = f_.read(fresh, read_size_);
    if (n == 0) ended_ = true;
    if (n == read_size_) read_size_ = std::min(read_size_ * 2, kBlockSize);
    if (const void* ctrl_z = std::memchr(fresh, '\x1A', n)) {
      n = static_cast<size_t>(static_cast<const char*>(ctrl_z) - fresh);
      ended_ = true;
    }
    if (skipping_) {
      const void* line_end = std::memchr(fresh, '\n', n);
      if (line_end == nullptr) return;  // still inside the long line
      const size_t kept = static_cast<size_t>(static_cast<const char*>(line_end) - fresh);
      std::memmove(fresh, fresh + kept, n - kept);
      n -= kept;
      skipping_ = false;
    }
    size_ += n;
  }

  void make_room(size_t bytes) {
    if (bytes <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(bytes);
    if (size_ > 0) std::memcpy(bigger.get(), buf_.get(), size_);
    buf_ = std::move(bigger);
    capacity_ = bytes;
  }

  static constexpr size_t kFirstRead = 4096;

  pc::File& f_;
  std::unique_ptr<char[]> buf_;  // the unfinished line before, then the bytes read
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t handed_out_ = 0;
  size_t read_size_ = kFirstRead;
  bool skipping_ = false;  // dropping the rest of an overlong line
  bool ended_ = false;
};

// What a line holds as a name: up to its first CR or LF, at most 42 bytes, cut on a
// character boundary.
std::string_view name_of_line(std::string_view lines, size_t start) {
  std::string_view line = lines.substr(start, lines.find('\n', start) - start);
  line = line.substr(0, line.find('\r'));
  return line.substr(0, pc::sjis_fit(line, kNameLine));
}

// The matches in one block of whole lines; number is the block's first line and, on
// return, the first line after it. False when the scan is over.
bool scan_block(std::string_view lines, std::string_view moji, long& number, int foods, const NameFound& found) {
  size_t line_start = 0;  // the start of line `number`
  size_t from = 0;
  for (size_t hit; (hit = find_bytes(lines, moji, from)) != std::string_view::npos;) {
    const std::string_view before = lines.substr(line_start, hit - line_start);
    const size_t newlines = count_bytes(before, '\n');
    if (newlines > 0) {
      number += static_cast<long>(newlines);
      line_start += before.rfind('\n') + 1;
    }
    if (number > foods) return false;
    const std::string_view name = name_of_line(lines, line_start);
    if (hit + moji.size() > line_start + name.size()) {
      from = hit + 1;  // past what the line holds as a name
      continue;
    }
    if (!found(static_cast<int>(number), name)) return false;
    const size_t line_end = lines.find('\n', hit);
    if (line_end == std::string_view::npos) return true;
    line_start = from = line_end + 1;
    ++number;
  }
  number += static_cast<long>(count_bytes(lines.substr(line_start), '\n'));
  return number <= foods;
}

struct Panel {
  int x, y;
  int lbango;
  std::string moji;
  int kensakusu = 0;
  bool kensakuflag = false;

  bool list_active() const { return kensakuflag && kensakusu > 0; }
  void move_bar() const { curdisp(x, y + 2 + ::xi, 41, 1); }

  void cursor_down() {
    moji.clear();
    if (::xi < kPageRows && sento + ::xi - 1 != kensakusu) {
      ++::xi;
    } else {
      ::xi = 1;
      if (kensakusu - kPageRows >= sento) {
        sento += kPageRows;
        klkensaku(x, y + 2, ::xi);
      }
    }
    move_bar();
  }

  void cursor_up() {
    moji.clear();
    if (::xi > 1) {
      --::xi;
    } else {
      ::xi = kensakusu < kPageRows ? kensakusu : kPageRows;
      if (sento > kPageRows) {
        sento -= kPageRows;
        klkensaku(x, y + 2, ::xi);
      }
    }
    move_bar();
  }

  // A control code is no part of a name: it changes nothing. The first character of a
  // new text puts the list back on its first page, so the bar stays on what Return takes.
  void type(int c) {
    if (c < 0x20 || c == 0x7F) return;
    if (moji.empty()) {
      ::xi = 1;
      sento = 1;
      blank_cells(x + 1, y + 1, kRowCells);
      if (list_active()) klkensaku(x, y + 2, ::xi);
    }
    if (moji.size() >= kMojiMax) return;
    moji += static_cast<char>(c);
    pc::console().put(static_cast<char>(c));
  }

  // True when a food was taken and the panel ends.
  bool enter(Sho& food) {
    const int v = leading_number(moji);
    if (v != 0) {
      if (v > lbango) return false;
      food.shokuhinbango = static_cast<int16_t>(v);
      food.shokuhinname.clear();
      snamekensaku(food.shokuhinname, v);
      return true;
    }
    if (!moji.empty()) {
      kensakusu = kensakudisp(moji.c_str(), datapath("FNAME40.DAT").c_str(), x, y, ::xi);
      kensakuflag = true;
      return false;
    }
    if (!list_active()) return false;
    return take_highlighted(food);
  }

  bool take_highlighted(Sho& food) const {
    const int entry = sento + ::xi - 1;
    if (entry < 1 || entry > kensakusu) return false;
    int number = 0;
    char name[49] = "";
    if (std::sscanf(klist[entry].c_str(), "%d %48s", &number, name) < 1 || number > lbango) return false;
    food.shokuhinbango = static_cast<int16_t>(number);
    food.shokuhinname = name;
    return true;
  }
};

}  // namespace

void Sho::shokuhin_kensaku(int x, int y) {
  Panel panel{x, y, lastshokuhinbango(), {}, 0, false};
  locate(x, y, 0);
  pc::con_printf("食品番号or検索文字[現在%d件]", panel.lbango);
  locate(x, y + 1, 0);
  pc::con_puts(">");
  for (;;) {
    const int c = pc::keyboard().getch_text();
    if (c == 27) {
      shokuhinbango = 0;
      return;
    }
    if (c == 10 && panel.list_active()) {
      panel.cursor_down();
    } else if (c == 11 && panel.list_active()) {
      panel.cursor_up();
    } else if (c == 13) {
      if (panel.enter(*this)) return;
      panel.moji.clear();
    } else {
      panel.type(c);
    }
  }
}

int shokuhinkensaku(int x, int y) {
  sh.shokuhin_kensaku(x, y);
  return sh.shokuhinbango;
}

int kensakudisp(const char* moji, const char* fname, int x, int y, int hi) {
  pc::File f;
  if (!f.open(fname, "rb")) arimasen(fname, 0);
  const int count = kensaku_list(f, moji, shokuhin_count(pc::file_size(fname)));
  klkensaku(x, y + 2, hi);
  return count;
}

int kensaku_list(pc::File& f, std::string_view moji, int foods) {
  for (auto& entry : klist) entry.clear();
  int count = 0;
  bool more = false;
  scan_names(f, moji, foods, [&](int number, std::string_view line) {
    if (count == kKensakuMax) {
      more = true;
      return false;
    }
    char entry[96];
    std::snprintf(entry, sizeof entry, "%4d %.*s", number, static_cast<int>(line.size()), line.data());
    klist[++count] = entry;
    return true;
  });
  char message[64] = "";
  if (more) {
    std::snprintf(message, sizeof message, "%3d以上あり.再検索を!", kKensakuMax);
  } else if (count > 0) {
    std::snprintf(message, sizeof message, "検索した結果%d件です", count);
  }
  klist[0] = message;
  return count;
}

void scan_names(pc::File& f, std::string_view moji, int foods, const NameFound& found) {
  LineBlocks blocks(f);
  long number = 1;
  for (std::string_view lines = blocks.next(); !lines.empty(); lines = blocks.next()) {
    if (!scan_block(lines, moji, number, foods, found)) return;
  }
}

namespace {

// The text of row r of the page: the message line, then the entries from sento on.
std::string_view page_entry(int r) {
  const int entry = r == 0 ? 0 : sento + r - 1;
  return entry <= kKensakuMax ? klist[entry].c_str() : "";
}

// The page from row `from` on as one text for the console. Its last row is blanked and
// then written, so the cursor ends just past the last entry.
std::string page_text(int x, int y, int from) {
  std::string page;
  for (int r = from; r < kPageRows; ++r) append_row(page, x, y + r, page_entry(r));
  append_blank(page, x, y + kPageRows, kRowCells);
  page += page_entry(kPageRows);
  return page;
}

}  // namespace

// Plain rows are put straight into the cells, and the console ends past the last one.
// From a row only the console can draw on, the rest of the page goes to it as one text:
// what that row leaves in the console (an escape begun, a lone lead byte) meets the
// rows after it as it always has.
void klkensaku(int x, int y, int hi) {
  for (int r = 0; r <= kPageRows; ++r) {
    const std::optional<PlainRow> row = plain_row(x, y + r, page_entry(r));
    if (!row) {
      pc::con_puts(page_text(x, y, r));
      break;
    }
    put_row(*row);
    if (r == kPageRows) pc::con_puts(cursor_after(*row));
  }
  curdisp(x, y + hi, kRowCells, 1);
}

void curdisp(int x, int y, int yokohaba, int tatehaba) {
  pc::screen().plane_clear();
  pc::screen().plane_fill(pc::PlaneRect{8 * x, 16 * y, 8 * (x + yokohaba), 16 * (y + tatehaba), 3, 11});
}
