// The editor of a dish or a menu plan: the whole screen over the working table, with
// quantity entry, food insertion and removal, the plan's dish reading, diners and sheet,
// and the name. Nothing in it ends the program: what goes wrong is said and editing
// goes on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/chumon.h"
#include "common/eiyoso.h"
#include "common/env.h"
#include "common/menu.h"
#include "common/namae.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "allergen_hyoji.h"
#include "chumon.h"
#include "ryori.h"
#include "shokuhin.h"
#include "sonmo.h"

namespace {

constexpr int kTate = 22;  // rows per page
constexpr int kYoko = 6;   // nutrient columns per screen
constexpr const char* kKeta = "5.1";
constexpr int kFoodNameWidth = 18;
constexpr size_t kEntryMax = 5;
constexpr size_t kDishEntry = 39;
constexpr int kPlanName = 8;

// Field-input codes that end readint.
constexpr int kFieldUp = 5;
constexpr int kFieldDown = 24;

int rkflag_now = 0;  // the mode of the editor that runs

// The dish being edited; an empty text outside a dish's editing.
std::string_view current_entry() {
  if (ryoribango < 1 || ryoribango > kRyoriMax) return {};
  return ryoriname[ryoribango - 1];
}

// A row moves with its values; a food row's text is rebuilt whenever it is shown.
void move_row(int from, int to) {
  hyo.shokuhinbango[to] = hyo.shokuhinbango[from];
  hyo.shokuhinbairitu[to] = hyo.shokuhinbairitu[from];
  std::copy(std::begin(hyo.element[from]), std::end(hyo.element[from]), std::begin(hyo.element[to]));
  hyo.haiki[to] = hyo.haiki[from];
  hyo.gun[to] = hyo.gun[from];
  hyo.unread[to] = hyo.unread[from];
  if (hyo.shokuhinbango[from] <= 0) hyo.shokuhinname[to] = hyo.shokuhinname[from];
}

// Both food files open, or what is missing said for 2 seconds.
bool food_files_ready() {
  const MessageBox box;
  const std::string names = datapath("FNAME40.DAT");
  pc::File f;
  if (!f.open(names, "rb")) {
    pc::con_printf("%sがありません", names.c_str());
    pc::sleep_seconds(2);
    return false;
  }
  pc::File table;
  if (!table.open(datapath("FTABLE25.DAT"), "rb")) {
    pc::con_puts("ftable.datがありません");
    pc::sleep_seconds(2);
    return false;
  }
  return true;
}

void recount() {
  ninzu = ninzu_of(uchiwakesu, uchiwakekansan, ukomokumax);
  orgninzu = static_cast<int16_t>(orgninzu_of(uchiwakesu, ukomokumax));
}

// The TOTAL row, kept aside while dishes are read in behind the last row.
struct SavedRow {
  int16_t number;
  float quantity;
  float element[kEiyosoMax];
  float haiki;
  int16_t gun;
};

SavedRow save_row(int i) {
  SavedRow r{hyo.shokuhinbango[i], hyo.shokuhinbairitu[i], {}, hyo.haiki[i], hyo.gun[i]};
  std::copy(std::begin(hyo.element[i]), std::end(hyo.element[i]), std::begin(r.element));
  return r;
}

void put_row(const SavedRow& r, int i) {
  hyo.shokuhinbango[i] = r.number;
  hyo.shokuhinbairitu[i] = r.quantity;
  std::copy(std::begin(r.element), std::end(r.element), std::begin(hyo.element[i]));
  hyo.haiki[i] = r.haiki;
  hyo.gun[i] = r.gun;
}

// A text that ends on its line of the window, with no control code that moves the cursor.
bool stays_on_its_line(const PageText& t, int width) {
  constexpr auto moves_cursor = [](char c) { return c >= 7 && c <= 13; };
  return t.x >= 1 && t.x - 1 + static_cast<int>(t.text.size()) <= width &&
         std::none_of(t.text.begin(), t.text.end(), moves_cursor);
}

// The page as last drawn, what it was drawn from, and the cells it left inside the window.
// Drawing the page from the same inputs into the cleared window gives those cells again,
// whatever the window shows meanwhile: they are put back, and the last text written once
// more leaves the cursor where drawing leaves it. That text must end on its line, so that
// writing it again scrolls nothing; and a page that says something is drawn.
class DrawnPage {
 public:
  bool put_back(const std::string& inputs) const {
    if (cells_.empty() || inputs != inputs_ || page_.names_missing || page_.texts.empty()) return false;
    const ACT_WINDOW& a = ryori_window.w;
    if (!stays_on_its_line(page_.texts.back(), a.x2 - a.x1 + 1)) return false;
    put_back_cells(a);
    write_page_text(page_.texts.back());
    return true;
  }

  void keep(std::string inputs, EditorPage page) {
    inputs_ = std::move(inputs);
    page_ = std::move(page);
    const ACT_WINDOW& a = ryori_window.w;
    const pc::Screen& screen = pc::screen();
    cells_.clear();  // a line's cells stand side by side in the screen
    for (int y = a.y1; y <= a.y2; ++y) cells_.insert(cells_.end(), &screen.at(a.x1, y), &screen.at(a.x2, y) + 1);
  }

 private:
  // Every cell of the window's inside as kept; the halves of a double-width character
  // come back together, as both were kept.
  void put_back_cells(const ACT_WINDOW& a) const {
    pc::Screen& screen = pc::screen();
    auto kept = cells_.begin();
    for (int y = a.y1; y <= a.y2; ++y) {
      for (int x = a.x1; x <= a.x2; ++x, ++kept) {
        if (!(screen.at(x, y) == *kept)) screen.restore(x, y, *kept);
      }
    }
  }

  std::string inputs_;
  EditorPage page_;
  std::vector<pc::Cell> cells_;
};

class Editor {
 public:
  Editor(int& ryorinameflag, int xl, int rkflag, const SaveFromEditor& save)
      : ryorinameflag_(ryorinameflag), xl_(xl), rkflag_(rkflag), save_(save) {
    char format[32];
    std::snprintf(format, sizeof format, "%%%slf", kKeta);
    quantity_format_ = format;
    std::snprintf(format, sizeof format, "%%%ds %%%slf", kFoodNameWidth, kKeta);
    sheet_format_ = format;
  }

  int run() {
    if (!start()) return -1;
    while (now_ >= 0) {
      const int line = row_on_page() + 3;
      color_(xl_ + 1, line, xl_ + 5, line, 39);
      const uint16_t key = pc::keyboard().read_raw();
      color_(xl_ + 1, line, xl_ + 5, line, 7);
      act(key);
      if (now_ >= 0 && now_ / kTate != sento_) draw();
    }
    WINclose(&ryori_window);
    return now_;
  }

 private:
  bool plan() const { return rkflag_ != 0; }
  int row_on_page() const { return now_ - kTate * sento_; }

  // False when the dish cannot be opened: its message has been shown.
  bool start() {
    initsketa();
    int umax = ukomokumax;  // without 内訳.dat the plan keeps its categories
    ukansanload(uchiwakekansan, umax);
    ukomokumax = static_cast<int16_t>(umax);
    misenameload_quietly();
    recount();
    Ryo r;
    if (rkflag_ == 0) {
      const int loaded = open_dish();
      if (loaded == kRyoriRefused) return false;
      if (loaded == kRyoriNoFile) hyo.shokuhinbangomax = 0;
    } else if (rkflag_ == 1) {
      hyo.shokuhinbangomax = 0;
    }
    WINopen(&ryori_window, 1, 1, 80, 25, kWinCurved, 7, 4);
    frame_top_.resize(textsize(1, 1, 80, 1));
    textget(1, 1, 80, 1, frame_top_.data());
    title();
    WINtitle(&ryori_window, 1, 0, 4,
             plan() ? "TAB:名 ｽﾍﾟｰｽ:計 INS:挿 F1:料 F2:人 F3:印 F4:注 DEL:削 ﾘﾀｰﾝ(ESC):保存(せず)"
                    : "TAB:料理名 ｽﾍﾟｰｽｷｰ:合計 INS:挿入 DEL:削除 ESC:保存せず ﾘﾀｰﾝ:保存");
    WINcolor(&ryori_window, 7);
    r.total();
    draw_on_blank();
    return true;
  }

  static int open_dish() {
    const MessageBox box;
    return Ryo().initshokuhin(0);
  }

  void title() {
    textput(1, 1, 80, 1, frame_top_.data());
    char text[160];
    if (plan()) {
      std::snprintf(text, sizeof text, "献立編集[%s]  給食人数:%4d  %2d/%2d/%2d(%s)の献立", kondatename.c_str(),
                    ninzu_whole(ninzu), yy, mm, dd, you.c_str());
    } else {
      std::snprintf(text, sizeof text, "料理データ編集[%s/%s]", ryorigroupname[ryorigroupbango].c_str(),
                    std::string(current_entry()).c_str());
    }
    WINtitle(&ryori_window, 0, 0, 4, text);
    WINcolor(&ryori_window, 7);
  }

  // The page of the cursor, drawn afresh.
  void draw() { draw_page(true); }

  // The page of the cursor on a window as blank as WINopen leaves it.
  void draw_on_blank() { draw_page(false); }

  void draw_page(bool clear) {
    if (now_ >= 0) sento_ = now_ / kTate;
    const FoodRowFormat row{kFoodNameWidth, kKeta};
    files_.refresh();
    Ryo r;
    std::string inputs = r.page_inputs(row, sento_, kTate, xsento_, kYoko, files_);
    if (drawn_.put_back(inputs)) return;
    EditorPage page = r.spage(row, sento_, kTate, xsento_, kYoko, files_);
    if (clear) WINcls(&ryori_window);
    write_page(page);
    drawn_.keep(std::move(inputs), std::move(page));
  }

  void act(uint16_t key) {
    const int ch = key & 0xFF;
    if (ch != 0) {
      act_on_character(ch);
      return;
    }
    switch (key >> 8) {
      case pc::scan::kUp: now_ = std::max(now_ - 1, 0); break;
      case pc::scan::kDown: now_ = std::min(now_ + 1, static_cast<int>(hyo.shokuhinbangomax)); break;
      case pc::scan::kRight:
        if (xsento_ < kEiyosoMax - kYoko) {
          xsento_ += kYoko;
          draw();
        }
        break;
      case pc::scan::kLeft:
        if (xsento_ >= kYoko) {
          xsento_ -= kYoko;
          draw();
        }
        break;
      case pc::scan::kIns: insert_foods(); break;
      case pc::scan::kDel: delete_row(); break;
      case pc::scan::kF1:
        if (plan()) read_dishes();
        break;
      case pc::scan::kF2:
        if (plan()) diners();
        break;
      case pc::scan::kF3: print_sheet(); break;
      case pc::scan::kF4:
        if (plan()) order_panel();
        break;
      default: break;
    }
  }

  void act_on_character(int ch) {
    if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') {
      quantity(static_cast<char>(ch));
    } else if (ch == 13) {
      finish();
    } else if (ch == 27) {
      now_ = -1;
    } else if (ch == ' ') {
      Ryo().total();
      draw();
    } else if (ch == 9) {
      name_entry();
    }
  }

  // The entry text runs on from row to row; "-" empties it.
  void quantity(char c) {
    if (c == '-') {
      entry_.clear();
    } else {
      entry_ += c;
      if (entry_.size() > kEntryMax) entry_ = std::string(1, c);
    }
    const double value = std::atof(entry_.c_str());
    WINdputf(&ryori_window, xl_, row_on_page() + 2, quantity_format_.c_str(), value);
    if (now_ < hyo.shokuhinbangomax) hyo.shokuhinbairitu[now_] = static_cast<float>(value);
  }

  // Return. A plan without categories in 内訳.dat needs no diners to be saved. A save
  // that does not happen has said why, and editing goes on.
  void finish() {
    Ryo().total();
    draw();
    const bool no_name = kondatename.empty();
    const bool no_diners = ninzu == 0 && ukomokumax > 0;
    if (rkflag_ == 1 && (no_name || no_diners)) {
      remind(no_name, no_diners);
      return;
    }
    if (plan()) say_concerned_diners();
    if (save_ && !save_()) return;
    now_ = -2;
  }

  static void remind(bool no_name, bool no_diners) {
    WINDOW w;
    WINopen(&w, 5, 10, 40, 13, kWinCurved, 37, 0);
    if (no_name) WINdput(&w, 1, 1, "TABｷｰで献立名を入力して下さい");
    if (no_diners) WINdput(&w, 1, 2, "f2ｷｰで人数を入力してください");
    pc::sleep_seconds(2);
    WINclose(&w);
  }

  void name_entry() {
    WINDOW w;
    WINopen(&w, 35, 3, 75, plan() ? 6 : 5, kWinShadow, 5, 6, 33);
    WINtitle(&w, 0, 0, 36, plan() ? "献立名(8字)入力[例.AG950215]" : "料理名を入力してください");
    WINcolor(&w, 5);
    const std::string text = plan() ? typed_plan_name(w) : typed_dish_name();
    if (!text.empty()) {
      if (plan()) {
        kondatename = text;
        zorvyoubi(yy, mm, dd, you, kondatename);
      } else {
        std::string entry = std::to_string(ryoribango) + ",";
        entry += text;
        ryoriname[ryoribango - 1] = entry;
      }
      ryorinameflag_ = 1;
    }
    WINclose(&w);
    title();
  }

  // The field holds as many bytes as the entry "number,name" has room for.
  static std::string typed_dish_name() {
    const size_t prefix = std::to_string(ryoribango).size() + 1;
    char buf[kDishEntry + 1] = "";
    readstr(buf, static_cast<int>(kDishEntry - prefix), 36, 4, 5);
    return buf;
  }

  // A name that cannot be a file name is said and the field offered again.
  static std::string typed_plan_name(WINDOW& w) {
    for (;;) {
      WINdput(&w, 1, 1, "X?YYMMDD (X:A|H|B ?:任意)");
      char buf[kPlanName + 1] = "";
      readstr(buf, kPlanName, 36, 5, 5);
      if (namae_ok(buf)) return buf;
      WINcls(&w);
      locate(35, 3, 0);
      report_bad_namae(buf);
      WINcls(&w);
    }
  }

  void insert_foods() {
    if (!food_files_ready()) return;
    for (;;) {
      WINDOW w;
      WINopen(&w, 33, 2, 79, 24, kWinShadow, 5, 6, 33);
      WINtitle(&w, 0, 0, 36, "食品番号または検索文字入力");
      const int food = shokuhinkensaku(33, 2);
      pc::screen().plane_clear();
      WINclose(&w);
      if (food == 0) return;
      if (!room_for(food)) continue;
      Ryo().shokuhin_ins(now_, food);
      ++now_;
      draw();
    }
  }

  static bool room_for(int food) {
    const MessageBox box;
    if (hyo.shokuhinbangomax >= kRowsMax) {
      pc::con_printf("   [ %d食品以上挿入できません]", kSlots);
      pc::sleep_seconds(2);
      return false;
    }
    return check_ryori_shokuhin(food);
  }

  void delete_row() {
    if (hyo.shokuhinbangomax < 1) return;
    Ryo().shokuhin_del(now_);
    now_ = std::min(now_, static_cast<int>(hyo.shokuhinbangomax));
    draw();
  }

  void read_dishes() {
    if (!food_files_ready()) return;
    WINDOW choice;
    WINopen(&choice, 39, 2, 79, 24, kWinShadow, 5, 6, 33);
    WINtitle(&choice, 0, 0, 36, "料理の読み出し");
    WINopen(&listwindow, 1, 3, 40, 23, kWinCurved, 7, 1);
    WINtitle(&listwindow, 0, 0, 33, "献立へ登録中の料理一覧");
    WINtitle(&listwindow, 1, 0, 33, "←:ｳｲﾝﾄﾞｳへ ﾘﾀｰﾝ:元ｳｲﾝﾄﾞｳへ DEL:削除");
    WINcolor(&listwindow, 7);
    listmax = 0;
    Ryo r;
    while (r.initryori(40, 1) == -2) {
      while (r.ryoridisp(43, 3) == -2) r.list_for_kondate();
    }
    pc::screen().plane_clear();
    WINclose(&listwindow);
    WINclose(&choice);
    add_chosen_dishes();
    draw();
  }

  // Each chosen dish comes as its header row and its rows, behind the last row; the
  // TOTAL row moves along. A dish that does not fit adds nothing, and ends the reading.
  static void add_chosen_dishes() {
    const SavedRow total = save_row(hyo.shokuhinbangomax);
    const MessageBox box;
    Ryo r;
    for (int k = 0; k < listmax; ++k) {
      ryorigroupbango = listgroupbango[k];
      const int number = text_int(listryori[k]);
      ryoribangomax = 0;
      r.ryoriload();
      if (number < 1 || number > ryoribangomax) continue;
      ryoribango = static_cast<int16_t>(number);
      if (hyo.shokuhinbangomax >= kRowsMax) {
        pc::con_printf("   %d以内の食品数にしてください", kSlots);
        pc::sleep_seconds(3);
        break;
      }
      const int16_t before = hyo.shokuhinbangomax;
      if (r.add_ryori_rows() == kRyoriRefused) {
        hyo.shokuhinbangomax = before;
        break;
      }
    }
    put_row(total, hyo.shokuhinbangomax);
  }

  void diners() {
    WINDOW w;
    WINopen(&w, 40, 3, 65, 23, kWinCurved, 7, 1);
    WINtitle(&w, 0, 0, 37, "給食人数入力(換算)");
    WINtitle(&w, 1, 0, 37, "↑↓:ｶｰｿﾙ");
    WINcolor(&w, 7);
    const std::string path = datapath("内訳.dat");
    pc::File f;
    if (!f.open(path, "r")) {
      WINdputf(&w, 2, 10, "%sがありません", path.c_str());
      pc::sleep_seconds(2);
      WINclose(&w);
      return;
    }
    const std::vector<std::string> names = uchiwake_names(f);
    ukomokumax = static_cast<int16_t>(names.size());
    for (int k = 0; k < ukomokumax; ++k) {
      WINdput(&w, 1, k + 2, names[static_cast<size_t>(k)].c_str());
      show_count(w, k);
    }
    recount();
    for (int k = 0; k < ukomokumax;) {
      int count = uchiwakesu[k];
      const int c = readint(&count, 3, 54, k + 5, 0);
      uchiwakesu[k] = static_cast<int16_t>(std::max(count, 0));
      show_count(w, k);
      recount();
      title();
      if (c == kFieldUp) {
        k = std::max(k - 1, 0);
      } else if (c == kFieldDown) {
        k = std::min(k + 1, ukomokumax - 1);
      } else if (c == 13 || c == 27) {
        break;
      }
    }
    WINclose(&w);
  }

  static void show_count(WINDOW& w, int k) {
    WINdput(&w, 14, k + 2, "         ");
    WINdputf(&w, 14, k + 2, "%3d %5.1lf", uchiwakesu[k],
             static_cast<double>(static_cast<float>(uchiwakesu[k]) * uchiwakekansan[k]));
  }

  // The sheet shows the sums of the rows as they stand, and so does the TOTAL row after.
  void print_sheet() {
    Ryo r;
    r.total();
    r.pdisp(sheet_format_.c_str(), rkflag_);
    draw();
  }

  // The 注文 column shows what the panel changed.
  void order_panel() {
    WINDOW w;
    WINopen(&w, 40, 1, 79, 25, kWinCurved, 7, 1);
    f4key(sento_, kTate, hyo.shokuhinbango, &w);
    WINclose(&w);
    draw();
  }

  int& ryorinameflag_;
  int xl_;
  int rkflag_;
  const SaveFromEditor& save_;
  int now_ = 0;
  int sento_ = 0;
  int xsento_ = 0;
  std::string entry_;
  std::string quantity_format_;
  std::string sheet_format_;
  std::vector<uint8_t> frame_top_;
  PageFiles files_;
  DrawnPage drawn_;
};

}  // namespace

int Ryo::ryori_tese(int& ryorinameflag, const SaveFromEditor& save) {
  return ryori_kondate_edit(ryorinameflag, 25, 0, save);
}

int Ryo::kondate_tese(int& ryorinameflag, int teseflag, const SaveFromEditor& save) {
  return ryori_kondate_edit(ryorinameflag, 25, teseflag, save);
}

// A rename left with ESC is taken back, so that no later save of the group's list
// writes it.
int Ryo::ryori_kondate_edit(int& ryorinameflag, int xl, int rkflag, const SaveFromEditor& save) {
  rkflag_now = rkflag;
  const FixedStr<40> entry_before(current_entry());
  const int result = Editor(ryorinameflag, xl, rkflag, save).run();
  if (rkflag == 0 && result == -1 && ryoribango >= 1 && ryoribango <= kRyoriMax) {
    ryoriname[ryoribango - 1] = entry_before;
  }
  return result;
}

void Ryo::shokuhin_ins(int ins, int new_s_bango) {
  if (hyo.shokuhinbangomax >= kRowsMax || ins < 0 || ins > hyo.shokuhinbangomax) return;
  int flag = 0;
  if (rkflag_now == 0) {
    flag = astaflag(std::string(current_entry()).c_str());
  } else {
    for (int i = ins - 1; i >= 0; --i) {
      if (hyo.shokuhinbango[i] > 0) continue;
      flag = astaflag(hyo.shokuhinname[i].c_str());
      break;
    }
  }
  sonmoload(sonmo, flag);
  for (int i = hyo.shokuhinbangomax; i >= ins; --i) move_row(i, i + 1);
  hyo.shokuhinbango[ins] = static_cast<int16_t>(new_s_bango);
  hyo.shokuhinbairitu[ins] = 100;
  row_from_food(ins, new_s_bango);
  ++hyo.shokuhinbangomax;
}

void Ryo::shokuhin_del(int del) {
  if (hyo.shokuhinbangomax < 1) return;
  if (del < 0 || del >= hyo.shokuhinbangomax) del = hyo.shokuhinbangomax - 1;
  for (int i = del + 1; i <= hyo.shokuhinbangomax; ++i) move_row(i, i - 1);
  --hyo.shokuhinbangomax;
}
