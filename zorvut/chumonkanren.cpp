// The food choice of the order master screen: a food number, or a search in the food
// names whose hits the cursor walks through; then the panel and the save.
#include "chumonkanren.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/env.h"
#include "common/menu.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/machine.h"

std::array<int, kKbangoMax + 1> kbango{};

namespace {

constexpr int kRows = 23;
constexpr int kKeyX = 59;  // the input at the end of the title
constexpr int kKeyLen = 79 - kKeyX;  // up to the window's right edge
constexpr int kBarX1 = 31;
constexpr int kBarX2 = 78;
constexpr int kMessageY = 22;  // where a missing file or a failed save is said (0-based)

// Field-input codes that end readstr.
constexpr int kFieldUp = 5;
constexpr int kFieldDown = 24;

// The value of a typed text as atoi reads it, 0 when it begins with no number; a value
// too large for a long stays at its largest.
long typed_number(const char* text) { return std::strtol(text, nullptr, 10); }

class FoodChoice {
 public:
  // The food chosen, or 0 after ESC.
  int run() {
    WINopen(&w_, 30, 1, 79, 25, kWinCurved, 7, 1);
    char title[64];
    std::snprintf(title, sizeof title, "食品番号or文字[現在%d件]>         ", max_);
    WINtitle(&w_, 0, -1, 7, title);
    WINcolor(&w_, 7);
    int food = 0;
    while (food == 0 && !left_) food = step();
    WINclose(&w_);
    return food;
  }

 private:
  // One input at the title; a food number when one was chosen.
  int step() {
    const int line = cursor_ % kRows + 2;
    color_(kBarX1, line, kBarX2, line, 39);
    dispf(kKeyX, 1, 7, "%*s", kKeyLen, "");
    char text[kKeyLen + 1] = "";
    const int key = readstr(text, kKeyLen, kKeyX, 1, 0);
    color_(kBarX1, line, kBarX2, line, 7);
    if (text[0] != '\0') return typed(text);
    return pressed(key);
  }

  int typed(const char* text) {
    const long n = typed_number(text);
    if (n > max_) {
      bottom(" %dをこえてます ", max_);
      return 0;
    }
    if (n > 0) return static_cast<int>(n);
    hits_ = shken(text, max_);
    bottom(" 検索結果 %4d件 ", hits_);
    if (cursor_ >= hits_) cursor_ = sento_ = 0;  // never past the hits listed
    shdisp(&w_, sento_, kRows, hits_);
    return 0;
  }

  int pressed(int key) {
    if (key == 27) left_ = true;
    if (key == 13 && cursor_ < hits_) return kbango[static_cast<size_t>(cursor_)];
    if (key == kFieldUp) up();
    if (key == kFieldDown) down();
    return 0;
  }

  void up() {
    if (cursor_ == 0) return;
    --cursor_;
    if (cursor_ % kRows != kRows - 1 || sento_ < kRows) return;
    sento_ -= kRows;
    shdisp(&w_, sento_, kRows, hits_);
  }

  void down() {
    if (cursor_ + 1 >= hits_) return;
    ++cursor_;
    if (cursor_ % kRows != 0 || sento_ + kRows >= hits_) return;
    sento_ += kRows;
    shdisp(&w_, sento_, kRows, hits_);
  }

  void bottom(const char* fmt, int value) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    WINtitle(&w_, 1, 0, 7, text);
  }

  WINDOW w_;
  int max_ = lastshokuhinbango();
  int cursor_ = 0;
  int sento_ = 0;
  int hits_ = 0;
  bool left_ = false;
};

// The panel on the food's record, then the record written whole, Return or ESC alike.
// A missing MISENAME.dat and a save that fails say so themselves, on the line kept
// for it below the panel.
void edit(int food) {
  int mbango[kMiseBango];
  int tan = 0, sflag = 0, nkubun = 0;
  float tkansan = 0;
  FixedStr<5> keta, tani;
  chumondataload(mbango, tan, tkansan, keta, tani, sflag, nkubun, food);
  locate(0, kMessageY, 0);
  chumondatatese(mbango, tan, tkansan, keta, tani, sflag, nkubun, food);
  locate(0, kMessageY, 0);
  chumondatasave(mbango, tan, tkansan, keta, tani, sflag, nkubun, food);
}

}  // namespace

void chumonkanren() {
  const int food = FoodChoice().run();
  if (food > 0) edit(food);
}

int shken(std::string_view tmp, int lbango) {
  const std::string path = datapath("FNAME40.DAT");
  pc::File f;
  if (!f.open(path, "rb")) arimasen(path, 2);
  int hits = 0;
  for (int i = 1; i <= lbango; ++i) {
    FixedStr<43> line;
    read_name_line(f, line, i);
    if (std::string_view(line).find(tmp) == std::string_view::npos) continue;
    if (hits == kKbangoMax) {
      dispf(kBarX1, 23, 7, "検索結果%dをこえました", kKbangoMax);  // row 22 of the choice window
      pc::sleep_seconds(2);  // the list is drawn over it next
      break;
    }
    kbango[static_cast<size_t>(hits++)] = i;
  }
  return hits;
}

std::string sname_text(int n) {
  FixedStr<43> line;
  snamekensaku(line, n);
  const std::string_view text = line;
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

void shdisp(WINDOW* w, int sento, int tate, int ksmax) {
  WINcls(w);
  if (tate < 1) return;
  for (int i = std::max(sento, 0); i < sento + tate && i < std::min(ksmax, kKbangoMax); ++i) {
    const int food = kbango[static_cast<size_t>(i)];
    WINdputf(w, 1, i % tate + 1, "%4d %s", food, sname_text(food).c_str());
  }
}
