// The ruled order sheet on the printer: print.tmp read back line by line, its columns
// cut out into the cells of a table drawn with graphic columns, a subtotal on every
// page and the total at the end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "chumonhyo.h"
#include "common/env.h"
#include "common/insatu.h"
#include "common/textline.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

constexpr int kColumns = 8;
constexpr std::array<int, kColumns> kWidth = {3, 3, 3, 30, 8, 5, 7, 5};
constexpr int kKakakuField = 6;
constexpr size_t kTitleLine = 80;
constexpr size_t kLine = 199;
constexpr int kDotsPerColumn = 16;
constexpr size_t kRowBytes = 512;  // a row of cells as sent, with room to spare
constexpr const char* kNote = "※朝の分は前日の夕の分と一緒に納入下さい\r\n";

using std::string_view_literals::operator""sv;
constexpr std::string_view kVertical = "\xFF\xFF\xFF"sv;
constexpr std::string_view kBlank = "\x00\x00\x00"sv;
constexpr std::string_view kHorizontal = "\x00\x10\x00"sv;

using Fields = std::array<std::string_view, kColumns>;  // views into their line

std::string_view junction(int pos) {
  if (pos == 0) return "\x00\x70\xFF"sv;
  if (pos == 2) return "\xFF\x0F\x00"sv;
  return kVertical;
}

// One graphic column repeated count times; the pieces of a line are put together before
// they are sent.
void graphic(std::string& out, int count, std::string_view dots) {
  char head[16];
  std::snprintf(head, sizeof head, "\033U%04u", static_cast<unsigned>(count));
  out += head;
  out += dots;
}

// The rule at a cell's left edge and the blank dots before its text.
const std::string& ff00_text() {
  static const std::string text = [] {
    std::string out;
    graphic(out, 1, kVertical);
    graphic(out, 8, kBlank);
    return out;
  }();
  return text;
}

const std::string& kucell_text() {
  static const std::string text = ff00_text() + " \t";
  return text;
}

void row_end(std::string& out) {
  graphic(out, 1, kVertical);
  out += "\r\n";
}

std::string make_frame(int pos) {
  std::string out;
  graphic(out, 1, junction(pos));
  for (const int w : kWidth) {
    graphic(out, w * kDotsPerColumn - 1, kHorizontal);
    graphic(out, 1, junction(pos));
  }
  out += "\r\n";
  return out;
}

// The rule of pos 0 (top), 1 (middle) or 2 (bottom); any other pos is a middle one.
const std::string& frame_text(int pos) {
  static const std::array<std::string, 3> text = {make_frame(0), make_frame(1), make_frame(2)};
  return text[pos == 0 || pos == 2 ? pos : 1];
}

// 32 bits, as the sheets always summed; a file of many lines wraps instead of overflowing.
int32_t plus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// Field i takes width - 1 characters; the character after it is skipped.
Fields cut_fields(std::string_view line) {
  Fields f;
  size_t at = 0;
  for (int i = 0; i < kColumns; ++i) {
    if (at < line.size()) f[i] = line.substr(at, static_cast<size_t>(kWidth[i] - 1));
    at += static_cast<size_t>(kWidth[i]);
  }
  return f;
}

// The lines of an open file, each cut at its line end and to its first limit bytes.
class Lines {
 public:
  explicit Lines(pc::File& f) : f_(f) {}
  // True when the last read found the end of the file.
  bool ended() const { return ended_; }

  // False when there was no line left.
  bool next(std::string& line, size_t limit) {
    line.clear();
    char buf[256];
    bool any = false;
    for (size_t n; (n = f_.get_piece(buf, sizeof buf)) > 0;) {
      any = true;
      if (line.size() <= limit) line.append(buf, std::min(n, limit + 1 - line.size()));
      if (buf[n - 1] == '\n') {
        cut(line, limit);
        return true;
      }
    }
    ended_ = true;
    cut(line, limit);
    return any;
  }

 private:
  static void cut(std::string& line, size_t limit) {
    line.resize(std::min(line.find_first_of("\r\n"), line.size()));
    if (line.size() > limit) line.resize(pc::sjis_fit(line, limit));
  }

  pc::File& f_;
  bool ended_ = false;
};

// One printout: the pages, their subtotals and the total.
class Printout {
 public:
  Printout(pc::File& prn, int gyo, int fgyo, int retu) : prn_(prn), gyo_(gyo), fgyo_(fgyo), retu_(retu) {}

  void run(Lines& lines) {
    lines.next(title_, kTitleLine);
    lines.next(column_line_, kLine);
    koname_ = cut_fields(column_line_);
    std::string line;
    for (int k = 1; !lines.ended(); ++k) {
      const bool data = lines.next(line, kLine);
      if ((k - 1) % gyo_ == 0) head((k - 1) / gyo_ + 1);
      if (data) row(line);
      if (k % gyo_ == 0 && !next_page()) return;
    }
    gokeihyoji(retu_, "  小　　　計\t", shokei_, spflg_, prn_);
    frame(retu_, 1, prn_);
    gokeihyoji(retu_, "  合　　　計\t", gokei_, spflg_, prn_);
    frame(retu_, 2, prn_);
    note();
  }

 private:
  void head(int page) {
    shokei_ = 0;
    kaisigyo(fgyo_, prn_);
    kaisiretu(retu_, prn_);
    prn_.printf("%s <%d>\r\n", title_.c_str(), page);
    frame(retu_, 0, prn_);
    cells(koname_, {});
  }

  void row(std::string_view line) {
    const Fields f = cut_fields(line);
    const std::string_view kakaku = f[kKakakuField];
    if (kakaku.find_first_not_of(' ') == std::string_view::npos) spflg_ = 1;
    const int32_t value = text_int(kakaku);
    gokei_ = plus(gokei_, value);
    shokei_ = plus(shokei_, value);
    std::array<bool, kColumns> repeated = {};
    if (f[0] == zenkai_[0] && f[1] == zenkai_[1]) {
      repeated[0] = repeated[1] = true;
      repeated[2] = f[2] == zenkai_[2];
    }
    for (int i = 0; i < 3; ++i) zenkai_[i] = f[i];
    cells(f, repeated);
  }

  void cells(const Fields& f, const std::array<bool, kColumns>& repeated) {
    kaisiretu(retu_, prn_);
    std::string out;
    out.reserve(kRowBytes);
    for (int i = 0; i < kColumns; ++i) {
      out += ff00_text();
      out += repeated[i] ? " " : f[i];
      out += '\t';
    }
    row_end(out);
    prn_.puts(out);
    frame(retu_, 1, prn_);
  }

  void note() {
    kaisiretu(retu_, prn_);
    prn_.puts(kNote);
  }

  // The page's subtotal and note; false when the next page is not wanted.
  bool next_page() {
    gokeihyoji(retu_, "　小　　　計\t", shokei_, spflg_, prn_);
    frame(retu_, 2, prn_);
    note();
    return confirm1(40, 18, "次ﾍﾟｰｼﾞ印刷しますか") != 2;
  }

  pc::File& prn_;
  int gyo_;
  int fgyo_;
  int retu_;
  std::string title_;
  std::string column_line_;
  Fields koname_;  // the column names, in column_line_
  std::array<std::string, 3> zenkai_;  // month, day and meal of the line before
  int32_t gokei_ = 0;
  int32_t shokei_ = 0;
  int spflg_ = 0;  // a line without price: no sum is printed from then on
};

}  // namespace

// The file first: without it no printer job is started.
void klprint(const char* fname) {
  pc::File in;
  if (!in.open(fname, "r")) {
    const Shirase box;
    pc::con_printf("%sがなくて印刷できません\n", fname);
    pc::sleep_seconds(2);
    return;
  }
  int fgyo = 1, retu = 2;
  insatukaisi(fgyo, retu);
  const int gyo = chumonshogyosu();
  pc::File prn;
  if (open_printer(prn)) {
    klprint(in, prn, gyo, fgyo, retu);
    if (prn.close()) return;
  }
  const Shirase box;
  report_unwritable("PRN");
}

void klprint(pc::File& in, pc::File& prn, int gyo, int fgyo, int retu) {
  set(retu, prn);
  Lines lines(in);
  Printout(prn, gyo >= 1 ? gyo : kChugyoDefault, fgyo, retu).run(lines);
}

// Tab stops at the columns' starts; a negative origin column counts as 0.
void set(int retu, pc::File& prn) {
  const int origin = std::max(retu, 0);
  prn.puts("\033H");
  prn.puts("\033T15");
  int a = kWidth[0] + 1;
  prn.printf("\033(%03u", static_cast<unsigned>(a + origin));
  for (int i = 1; i < kColumns; ++i) {
    a += kWidth[i];
    prn.printf(",%03u", static_cast<unsigned>(a + origin));
  }
  prn.puts(".\r");
}

void frame(int retu, int pos, pc::File& prn) {
  kaisiretu(retu, prn);
  prn.puts(frame_text(pos));
}

void ff00(pc::File& prn) { prn.puts(ff00_text()); }

void kucell(pc::File& prn) { prn.puts(kucell_text()); }

void gokeihyoji(int retu, const char* hyoji, long gokei, int spflg, pc::File& prn) {
  kaisiretu(retu, prn);
  for (int i = 0; i < 3; ++i) kucell(prn);
  ff00(prn);
  prn.puts(hyoji);
  kucell(prn);
  kucell(prn);
  ff00(prn);
  if (spflg == 1) {
    prn.puts("      \t");
  } else {
    prn.printf("%6ld\t", gokei);
  }
  kucell(prn);
  std::string end;
  row_end(end);
  prn.puts(end);
}
