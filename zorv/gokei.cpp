// The totals of the working table, the editor's rows, and the printed sheet of a dish
// or a menu plan.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/chumon.h"
#include "common/eiyoso.h"
#include "common/env.h"
#include "common/insatu.h"
#include "common/menu.h"
#include "common/message.h"
#include "common/shokuhin.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "allergen_hyoji.h"
#include "ryori.h"

// Turns the working table hyo into column sums, the text of an editor page and a printed sheet.
// Ryo::total leaves the sums in the row just past the last one, and both outputs read them there.
// Ryo::spage only collects positioned texts, which write_page then puts into ryori_window, while
// page_inputs gathers what such a page depends on, so that an unchanged page can be recognised.
// Names and order records come through PageFiles, a cache that must be refreshed before a page or
// sheet is built.
WINDOW ryori_window;

namespace {

constexpr size_t kFoodName = 18;
constexpr size_t kHeading = 5;
constexpr size_t kCategoryName = 6;
constexpr const char* kTotalLabel = "=== 合     計 ============";
constexpr int kHeaderColour = 36;
constexpr int kTextColour = 7;

std::string cut(std::string_view text, size_t bytes) { return std::string(text.substr(0, pc::sjis_fit(text, bytes))); }

// A number of 0 or less marks a header row, whose text stands in shokuhinname and which has no
// line in the name or order file.
bool is_header(int i) { return hyo.shokuhinbango[i] <= 0; }

// The value of nutrient j that row i gives one serving.
double shown_value(int i, int j) {
  // The quantity counts as a percentage: 12.5 at quantity 80 gives 10. The TOTAL row has quantity
  // 100, so its sums come through unchanged.
  return static_cast<double>(hyo.element[i][j] * hyo.shokuhinbairitu[i] / 100.0f);
}

// Order quantity and waste rate of a food row, as " <quantity><unit> <waste><after>".
std::string order_columns(int i, PageFiles& files, const KetaText& waste, std::string_view after) {
  // The record is the global ch itself, so this reference holds another food's data once the next
  // order is taken.
  const Chu& record = files.take_order(i);
  const double suryo = chumon_suryo(hyo.shokuhinbairitu[i], orgninzu, ninzu, hyo.haiki[i], record);
  std::string out = " ";
  out += chumon_suryo_text(suryo, record, "%7.1lf");
  out += ' ';
  waste.append(out, static_cast<double>(hyo.haiki[i]));
  out += after;
  return out;
}

// Right-aligned in width columns, as printf's "%<width>s" and "%<width>d" give it.
void append_aligned(std::string& out, std::string_view text, int width) {
  // cmp_less compares by value, so a negative width adds nothing instead of turning into a huge
  // unsigned number. A text longer than width is kept whole and pushes the rest of the line to the
  // right.
  if (std::cmp_less(text.size(), width)) out.append(static_cast<size_t>(width) - text.size(), ' ');
  out += text;
}

// A food row's number, name and quantity.
std::string food_row_text(int i, int name_width, const KetaText& quantity) {
  char number[8];
  const std::to_chars_result r = std::to_chars(number, number + sizeof number, hyo.shokuhinbango[i]);
  std::string out;
  // to_chars writes no terminating zero, so the text ends at r.ptr. The name used below must
  // already have been put into the row by take_name.
  append_aligned(out, std::string_view(number, static_cast<size_t>(r.ptr - number)), 4);
  out += ' ';
  append_aligned(out, hyo.shokuhinname[i].c_str(), name_width);
  out += ' ';
  quantity.append(out, static_cast<double>(hyo.shokuhinbairitu[i]));
  return out;
}

// The headings, the food rows and the totals of the sheet share this test; if one of them chose
// differently, its values would stand under the wrong heading.
bool shown_on_sheet(int j) { return hihyoji[j] != 'N'; }

// The sheet's lines, each indented by the print origin's blanks.
class Sheet {
 public:
  Sheet(pc::File& prn, int retu) : prn_(prn), retu_(retu) {}
  void line(const std::string& text) {
    // The indent is written once per call, so a text with several line ends is indented on its
    // first line only. The text brings its own CR LF.
    kaisiretu(retu_, prn_);
    prn_.puts(text);
  }

 private:
  pc::File& prn_;
  int retu_;
};

std::string printed(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string headings() {
  std::string out;
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (!shown_on_sheet(j)) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%5s ", cut(kname[j], kHeading).c_str());
    out += text;
  }
  return out;
}

// The names of the diner categories, as 内訳.dat gives them.
std::string category_names() {
  std::string out;
  for (const std::string& name : uchiwake_names()) {
    char text[64];
    // Six bytes and a blank make 7 columns, the width of " %5.1lf " and " (%4d)" in the lines
    // printed below the names.
    std::snprintf(text, sizeof text, "%6s ", cut(name, kCategoryName).c_str());
    out += text;
  }
  return out;
}

void print_plan_heading(Sheet& sheet, const char* today_text) {
  FixedStr<5> meal;
  // The first byte of the plan's name selects the meal; the cast keeps a byte above 127 from
  // becoming negative.
  ahbout(static_cast<unsigned char>(kondatename.c_str()[0]), meal);
  char text[256];
  std::snprintf(text, sizeof text, "=====%2d/%2d/%2d(%s) %s献立[%s] ===(作成日:%s)==\r\n\r\n", yy, mm, dd, you.c_str(),
                meal.c_str(), kondatename.c_str(), today_text);
  sheet.line(text);
  std::string names = "      ";
  names += category_names();
  sheet.line(names + "  合計\r\n");
  std::string converted = "  換算";
  std::string heads = "  実数";
  for (int k = 0; k < ukomokumax; ++k) {
    // Diners times the factor of their category: 30 diners at 0.5 are printed as 15.0, above the
    // plain count of 30.
    converted += printed(" %5.1lf ", static_cast<double>(static_cast<float>(uchiwakesu[k]) * uchiwakekansan[k]));
    std::snprintf(text, sizeof text, " (%4d)", uchiwakesu[k]);
    heads += text;
  }
  std::snprintf(text, sizeof text, "  %4d\r\n", ninzu_whole(ninzu));
  sheet.line(converted + text);
  std::snprintf(text, sizeof text, " (%4d)\r\n\r\n", orgninzu);
  sheet.line(heads + text);
}

void print_dish_heading(Sheet& sheet, const char* today_text) {
  // Dishes are numbered from 1 and stored from 0, so ryoribango must be at least 1 here.
  const std::string_view entry = ryoriname[ryoribango - 1];
  char text[256];
  std::snprintf(text, sizeof text, "=====料理 [%s]%s==(作成日:%s)==\r\n\r\n", ryorigroupname[ryorigroupbango].c_str(),
                std::string(entry.substr(0, entry.find_first_of("\r\n"))).c_str(), today_text);
  sheet.line(text);
}

std::string nutrient_values(int i) {
  std::string out;
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (shown_on_sheet(j)) out += printed(keta_format(sketa[j], "", " ").c_str(), shown_value(i, j));
  }
  return out;
}

// Lets a table without foods pass without a complaint about the missing name file, which it does
// not need.
bool any_food_row() {
  for (int i = 0; i < hyo.shokuhinbangomax; ++i) {
    if (!is_header(i)) return true;
  }
  return false;
}

void say_missing_names() {
  const MessageBox box;
  pc::con_printf("%sがありません", datapath("FNAME40.DAT").c_str());
  pc::sleep_seconds(2);
}

}  // namespace

// The stamp is taken before a record is read: a write meanwhile changes it. While it
// stays, the file open since names the same bytes and stays open.
bool PageFile::refresh() {
  const std::optional<pc::FileStamp> now = pc::settled_stamp(path_);
  // Two empty stamps compare equal, hence the test of now by itself: without a settled stamp the
  // file counts as changed at each refresh.
  const bool kept = now && now == stamp_;
  stamp_ = now;
  size_ = now ? static_cast<long>(now->size) : pc::file_size(path_);
  if (kept) return true;
  f_.close();
  tried_ = false;
  return false;
}

// tried_ is set even when the open fails, so a missing file is tried once and then again only
// after a refresh that found a change.
pc::File* PageFile::file() {
  if (!tried_) f_.open(path_, "rb");
  tried_ = true;
  return f_.is_open() ? &f_ : nullptr;
}

PageFiles::PageFiles() : names_file_(datapath("FNAME40.DAT")), orders_file_(datapath("CHUMON.DAT")) {}

// Cached entries live exactly as long as their file is unchanged. The names are reported missing
// only if some row is a food.
void PageFiles::refresh() {
  if (!names_file_.refresh()) names_.clear();
  if (!orders_file_.refresh()) orders_.clear();
  names_missing_ = names_file_.size() < 0 && any_food_row();
}

const FixedStr<43>& PageFiles::name_line(int n) {
  // The entry is created before anything is read. A number beyond the file's count, or a file that
  // does not open, leaves it as created, and that result is kept too until the cache is cleared.
  const auto [kept, added] = names_.try_emplace(n);
  if (!added) return kept->second;
  pc::File* f = n <= shokuhin_count(names_file_.size()) ? names_file_.file() : nullptr;
  if (f != nullptr) read_name_line(*f, kept->second, n);
  return kept->second;
}

const Chu& PageFiles::order(int n) {
  const auto [kept, added] = orders_.try_emplace(n);
  if (!added) return kept->second;
  if (pc::File* f = orders_file_.file()) {
    // read_chu_at delivers its record in the global ch, so a first request for a food overwrites
    // ch, while a cached one leaves it alone.
    read_chu_at(*f, n);
    kept->second = ch;
  }
  return kept->second;
}

void PageFiles::read_rows(int first, int end) {
  std::vector<int> foods;
  for (int i = first; i < end; ++i) {
    if (!is_header(i)) foods.push_back(hyo.shokuhinbango[i]);
  }
  // Ascending numbers let the reads run forward through both files. The results are dropped here
  // because the calls are made to fill the cache.
  std::sort(foods.begin(), foods.end());
  for (const int n : foods) {
    name_line(n);
    order(n);
  }
}

void PageFiles::take_name(int i) {
  const std::string_view line = name_line(hyo.shokuhinbango[i]);
  const std::string_view shown = line.substr(0, line.find_first_of("\r\n"));
  hyo.shokuhinname[i] = shown.substr(0, pc::sjis_fit(shown, kFoodName));
}

const Chu& PageFiles::take_order(int i) {
  // Sets ch even when the order came from the cache, so that ch and the returned record belong to
  // this row's food.
  ch = order(hyo.shokuhinbango[i]);
  return ch;
}

void Ryo::total() {
  const int last = hyo.shokuhinbangomax;
  // The row past the last one must exist in the table. Its number is not set here, so code that
  // meets this row has to know it by its index.
  hyo.shokuhinbairitu[last] = 100;
  for (int j = 0; j < kEiyosoMax; ++j) {
    float sum = 0;
    for (int i = 0; i < last; ++i) {
      // The product is formed in long double but the sum is rounded to float after each row; other
      // types or another row order can change the last digit. Rows of 12.5 at 80 and 4 at 50 give
      // 10 + 2 = 12.
      sum = static_cast<float>(static_cast<long double>(sum) +
                               static_cast<long double>(hyo.element[i][j]) * hyo.shokuhinbairitu[i] / 100.0f);
    }
    hyo.element[last][j] = sum;
  }
}

// Writes nothing to the screen, but take_name and take_order do change the rows' names and the
// global ch.
EditorPage Ryo::spage(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko, PageFiles& files) {
  EditorPage page;
  const auto put = [&page](int x, int y, std::string text, int colour = kWindowColour) {
    page.texts.push_back({x, y, colour, std::move(text)});
  };
  put(1, 1, "番号 料理名／食品名      数量   注文  廃棄");
  std::string text;
  for (int k = 0; k < yoko; ++k) {
    const int j = xsento + k;
    text.clear();
    append_aligned(text, j < kEiyosoMax ? cut(kname[j], kHeading) : "", static_cast<int>(kHeading));
    text += ' ';
    put(44 + 6 * k, 1, text);
  }
  // Marks where the heading texts end, so that write_page can show the missing-file message
  // between them and the rows.
  page.heading = page.texts.size();
  page.names_missing = files.names_missing();
  std::vector<KetaText> formats;
  // Columns past the last nutrient borrow its format to keep the index in range; their cells are
  // filled with blanks below.
  for (int k = 0; k < yoko; ++k) formats.emplace_back(sketa[std::min(xsento + k, kEiyosoMax - 1)]);
  const std::string total_text = "====" + cut(kTotalLabel, kFoodName) + "========";
  const KetaText waste("5.3");
  const KetaText quantity(row.quantity);
  for (int i = tate * sento; i < tate * sento + tate && i <= hyo.shokuhinbangomax; ++i) {
    const int line = i - tate * sento + 2;
    // Tested before is_header, since a TOTAL row whose number is 0 or less would otherwise be
    // drawn as a header.
    if (i == hyo.shokuhinbangomax) {
      put(1, line, total_text);
      put(30, line, "===============");
    } else if (is_header(i)) {
      put(1, line, hyo.shokuhinname[i].c_str(), kHeaderColour);
    } else {
      files.take_name(i);
      put(1, line, food_row_text(i, row.name_width, quantity));
      put(30, line, order_columns(i, files, waste, ""));
    }
    for (int k = 0; k < yoko; ++k) {
      const int j = xsento + k;
      text.clear();
      if (j < kEiyosoMax) {
        formats[static_cast<size_t>(k)].append(text, shown_value(i, j));
      } else {
        text = "     ";
      }
      put(43 + 6 * k, line, text);
    }
  }
  return page;
}

namespace {

template <class T>
void append_bytes(std::string& out, const T& value) {
  // Copies the object's raw bytes; an array passed by reference goes in whole, so one call takes
  // all nutrients of a row.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void append_text(std::string& out, std::string_view text) {
  out += text;
  // The zero keeps neighbouring texts apart: "ab","c" and "a","bc" would otherwise give the same
  // bytes.
  out += '\0';
}

}  // namespace

// What spage reads, in its order: the window's colour, the formats, whether the name file
// is missing, the diners and of every row on the page its food, quantity, values, waste
// and header text, or its name line and order record.
std::string Ryo::page_inputs(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko,
                             PageFiles& files) {
  // Whatever spage comes to read must be added here as well, or the editor puts back an outdated
  // page because the inputs still match.
  std::string in;
  for (const int v : {row.name_width, sento, tate, xsento, yoko}) append_bytes(in, v);
  append_text(in, row.quantity);
  append_bytes(in, ryori_window.w.atr);
  for (int k = 0; k < yoko; ++k) {
    const int j = std::min(xsento + k, kEiyosoMax - 1);
    append_text(in, kname[j]);
    append_text(in, sketa[j]);
  }
  append_bytes(in, files.names_missing());
  append_bytes(in, ninzu);
  append_bytes(in, orgninzu);
  append_bytes(in, hyo.shokuhinbangomax);
  // The end leaves out the TOTAL row, which has no food to look up.
  files.read_rows(tate * sento, std::min(tate * sento + tate, static_cast<int>(hyo.shokuhinbangomax)));
  for (int i = tate * sento; i < tate * sento + tate && i <= hyo.shokuhinbangomax; ++i) {
    append_bytes(in, hyo.shokuhinbango[i]);
    append_bytes(in, hyo.shokuhinbairitu[i]);
    append_bytes(in, hyo.element[i]);
    append_bytes(in, hyo.haiki[i]);
    if (is_header(i)) {
      append_text(in, hyo.shokuhinname[i]);
    } else if (i < hyo.shokuhinbangomax) {
      append_text(in, files.name_line(hyo.shokuhinbango[i]));
      uint8_t order[kChuSize];
      // The packed record is compared rather than the struct, whose bytes could include padding of
      // no fixed value.
      pack_chu(files.order(hyo.shokuhinbango[i]), order);
      in.append(reinterpret_cast<const char*>(order), sizeof order);
    }
  }
  return in;
}

void Ryo::sdisp(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko, PageFiles& files) {
  // Has to come first: spage takes names, orders and the missing flag as the last refresh left
  // them.
  files.refresh();
  write_page(spage(row, sento, tate, xsento, yoko, files));
}

void write_page_text(const PageText& t) {
  WINDOW* w = &ryori_window;
  if (t.colour == kWindowColour) {
    WINdput(w, t.x, t.y, t.text.c_str());
    return;
  }
  // The text goes through "%s" because a percent sign in a name would be read as a format. The
  // colour is set back afterwards so that later texts in the window's colour do not inherit this
  // one.
  WINdispf(w, t.x, t.y, t.colour, "%s", t.text.c_str());
  WINcolor(w, kTextColour);
}

void write_page(const EditorPage& page) {
  for (size_t k = 0; k < page.heading; ++k) write_page_text(page.texts[k]);
  if (page.names_missing) say_missing_names();
  for (size_t k = page.heading; k < page.texts.size(); ++k) write_page_text(page.texts[k]);
}

// One printer job, nothing of it on the screen; there is no page feed at the end.
void Ryo::pdisp(const char* tketa, int rkflag) {
  // Prints the TOTAL row as it stands, so total() must have run since the last change to the
  // table. A nonzero rkflag means a menu plan, zero a dish.
  int fgyo = 1, retu = 2;
  insatukaisi(fgyo, retu);
  char today_text[16];
  todayis(today_text);
  if (rkflag != 0) pc::name_next_printer_job({"献立", kondatename.c_str()});
  else pc::name_next_printer_job({"料理", ryorigroupname[ryorigroupbango].c_str(), std::to_string(ryoribango)});
  pc::File prn;
  if (!open_printer(prn)) {
    say_message("PRNに書き込めません");
    return;
  }
  kaisigyo(fgyo, prn);
  Sheet sheet(prn, retu);
  std::string columns;
  if (rkflag != 0) {
    print_plan_heading(sheet, today_text);
    columns = "  料理名／食品名        数量  注文  廃棄 ";
  } else {
    print_dish_heading(sheet, today_text);
    // Two blanks fewer than the plan's heading has more characters: its columns end
    // where the plan's do, above the values of the rows.
    columns = "    食品名              数量  注文  廃棄 ";
  }
  sheet.line(columns + headings() + "\r\n");
  PageFiles files;
  files.refresh();
  if (files.names_missing()) say_missing_names();
  const KetaText waste("5.2");
  for (int i = 0; i < hyo.shokuhinbangomax; ++i) {
    if (is_header(i)) {
      sheet.line(std::string(hyo.shokuhinname[i]) + "\r\n");
      continue;
    }
    files.take_name(i);
    char row[256];
    // tketa must take a string and then a double, in that order; the editor passes "%18s %5.1lf".
    std::snprintf(row, sizeof row, tketa, hyo.shokuhinname[i].c_str(), static_cast<double>(hyo.shokuhinbairitu[i]));
    std::string text = "  ";
    text += row;
    sheet.line(text + order_columns(i, files, waste, " ") + nutrient_values(i) + "\r\n");
  }
  const int last = hyo.shokuhinbangomax;
  std::string totals = "  ====";
  totals += cut(kTotalLabel, kFoodName) + "========" + "======== ";
  for (int j = 0; j < kEiyosoMax; ++j) {
    // The sums are printed directly, without shown_value, in the same formats as the food rows so
    // that the columns agree.
    if (shown_on_sheet(j)) totals += printed(keta_format(sketa[j], "", " ").c_str(), static_cast<double>(hyo.element[last][j]));
  }
  sheet.line(totals + "\r\n");
  // The width given is that of the totals line less the two blanks put before each allergen line,
  // so both end at the same column at most.
  for (const std::string& line : sheet_allergen_lines(totals.size() - 2)) sheet.line("  " + line + "\r\n");
  // Buffered output may fail only when it is flushed, so the result of closing is checked too.
  if (!prn.close()) say_message("PRNに書き込めません");
}
