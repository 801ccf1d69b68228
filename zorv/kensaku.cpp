#include "kensaku.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/menu.h"
#include "common/textline.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "shokuhin.h"

FixedStr<49> klist[kKensakuMax + 1];
int sento = 1;
int xi = 1;

namespace {

constexpr size_t kMojiMax = 42;
constexpr int kRowCells = 40;

void blank_cells(int x, int y, int n) {
  locate(x, y, 0);
  pc::con_printf("%*s", n, "");
  locate(x, y, 0);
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

  void type(int c) {
    if (moji.empty()) {
      ::xi = 1;
      sento = 1;
      blank_cells(x + 1, y + 1, kRowCells);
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
    const int c = pc::keyboard().getch();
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
  for (auto& entry : klist) entry.clear();
  pc::File f;
  if (!f.open(fname, "r")) arimasen(fname, 0);
  int count = 0;
  std::string line;
  char entry[96];
  for (int number = 1; read_text_line(f, line, kNameLine); ++number) {
    if (line.find(moji) == std::string::npos) continue;
    if (count == kKensakuMax) {
      std::snprintf(entry, sizeof entry, "%3d以上あり.再検索を!", kKensakuMax);
      klist[0] = entry;
      break;
    }
    ++count;
    std::snprintf(entry, sizeof entry, "%4d %s", number, line.c_str());
    klist[count] = entry;
    std::snprintf(entry, sizeof entry, "検索した結果%d件です", count);
    klist[0] = entry;
  }
  klkensaku(x, y + 2, hi);
  return count;
}

void klkensaku(int x, int y, int hi) {
  blank_cells(x, y, kRowCells);
  pc::con_puts(klist[0].c_str());
  for (int r = 1; r <= kPageRows; ++r) {
    blank_cells(x, y + r, kRowCells);
    const int entry = sento + r - 1;
    if (entry <= kKensakuMax) pc::con_puts(klist[entry].c_str());
  }
  curdisp(x, y + hi, kRowCells, 1);
}

void curdisp(int x, int y, int yokohaba, int tatehaba) {
  pc::screen().plane_clear();
  pc::screen().plane_fill(pc::PlaneRect{8 * x, 16 * y, 8 * (x + yokohaba), 16 * (y + tatehaba), 3, 11});
}
