// The group list, the group name editor, the group and dish choices, and the list of
// dishes chosen for a plan's dish reading.
#include <cstdio>
#include <string>

#include "common/menu.h"
#include "common/namae.h"
#include "kensaku.h"
#include "platform/machine.h"
#include "ryori.h"

FixedStr<40> listryori[kListMax];
int16_t listgroupbango[kListMax];
int16_t listmax = 0;
WINDOW listwindow;

namespace {

// ryoridisp opens and closes it, and rdisp draws into it, so rdisp belongs between the two.
WINDOW dish_window;  // the dish choice

constexpr int kHaba = 12;
constexpr int kTate = 20;
constexpr int kGroupField = 8;
constexpr int kDishPage = 20;

// Field-input codes.
constexpr int kFieldUp = 5;
// Console codes outside field input.
constexpr int kUp = 11;
constexpr int kDown = 10;
constexpr int kLeft = 8;
constexpr int kRight = 12;
constexpr int kDel = 127;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A number typed digit by digit: one that grows beyond the limit starts again with the
// last digit.
struct TypedNumber {
  // With limit 50, typing 4 and 7 gives 47, and a further 3 makes 473, which falls back to 3. A
  // single digit can still exceed a small limit: 7 with limit 5 stays 7, so callers must check the
  // choice again on Return.
  int value = 0;
  int type(int c, int limit) {
    value = value * 10 + (c - '0');
    if (value > limit) value = c - '0';
    return value;
  }
};

std::string_view line_of(std::string_view entry) { return entry.substr(0, entry.find_first_of("\r\n")); }

// Typed numbers and the right arrow can put the cursor past groupmax or on an unnamed group, so
// Return is tested with this.
bool group_can_be_chosen(int k) { return k >= 0 && k < groupmax && !ryorigroupname[k].empty(); }

void show_group_number(int x, int y, int k) { dispf(x + 17, y + 1, 6, "ｸﾞﾙｰﾌﾟ番号>%2d", k + 1); }

void show_dish_number(int x, int k) { dispf(x + 30, 3, 6, ">%2d", k + 1); }

// A name that cannot be a directory name is said under the list and offered again.
bool group_name_refused(int x, int y, int k) {
  const std::string_view name = ryorigroupname[k];
  if (namae_ok(name)) return false;
  locate(x, y + 22, 0);
  report_bad_namae(name);
  locate(x, y + 22, 0);
  // Blanks out the message line once the report has returned, before the name is edited again.
  pc::con_printf("%-38s", "");
  return true;
}

void draw_list() {
  WINcls(&listwindow);
  for (int i = 0; i < listmax; ++i) {
    // Groups are stored from 0 and shown from 1. The string copy gives %s the closing null that a
    // string_view lacks.
    WINdputf(&listwindow, 1, i + 1, "%2d/%s", listgroupbango[i] + 1, std::string(line_of(listryori[i])).c_str());
  }
}

}  // namespace

void Ryo::gdisp(int x, int y, int haba, int tate) {
  locate(x, y, 0);
  pc::con_puts("料理ｸﾞﾙｰﾌﾟ一覧                    \n");
  for (int g = 0; g < tate; ++g) {
    const int columns[] = {x, x + haba, x + 2 * haba};
    const int blanks[] = {14, 15, 14};
    for (int c = 0; c < 3; ++c) {
      // Groups run down the columns: with tate 20, the second column starts at group 21 and the
      // third at 41, where it ends after ten lines.
      const int i = c * tate + g;
      if (c == 2 && g + 40 >= kGroupMax) break;
      if (i >= kGroupMax) break;
      locate(columns[c], y + g + 1, 0);
      // Clears what a longer name left behind. The blanks are wider than the 12 cells between
      // columns, so the columns must be written from left to right.
      pc::con_printf("%*s", blanks[c], "");
      locate(columns[c], y + g + 1, 0);
      pc::con_printf("%2d %s", i + 1, ryorigroupname[i].c_str());
    }
  }
}

int Ryo::groupdisp(int x, int y) {
  locate(x, y + 23, 0);
  pc::con_puts("ESC:保存せず ﾘﾀｰﾝ:保存して終了");
  gdisp(x, y, kHaba, kTate);
  int k = 0;
  int result = 0;
  while (result == 0) {
    // The field edits the slot in the table itself, so names change in memory before anything is
    // saved; the result only tells the caller whether to write them.
    const int c = readstr(ryorigroupname[k].data(), kGroupField, x + (k / kTate) * kHaba + 4, y + (k % kTate) + 2, 0);
    // Escape leaves even with an unusable name in the field; any other key keeps the cursor on the
    // slot until the name is accepted.
    if (c != 27 && group_name_refused(x, y, k)) continue;
    if (c == kFieldUp) {
      k = std::max(k - 1, 0);
    } else if (c == 13) {
      result = -2;
    } else if (c == 27) {
      result = -1;
    } else {
      k = std::min(k + 1, kGroupMax - 1);
    }
  }
  // The last named slot sets the count, so gaps keep their numbers: names in slots 1, 2 and 5 give
  // groupmax 5.
  for (int i = kGroupMax - 1; i >= 0; --i) {
    if (ryorigroupname[i].empty()) continue;
    groupmax = static_cast<int16_t>(i + 1);
    break;
  }
  return result;
}

// Return takes only a named group: the group of an empty name or beyond the list would
// put its dishes into the data directory itself.
int Ryo::initryori(int x, int y) {
  locate(x, y + 23, 0);
  pc::con_puts("ﾘﾀｰﾝ:選択");
  gdisp(x, y, kHaba, kTate);
  int k = 0;
  show_group_number(x, y, k);
  TypedNumber typed;
  int result = 0;
  while (result == 0) {
    curdisp(x + (k / kTate) * kHaba + 3, y + (k % kTate) + 1, kGroupField, 1);
    const int c = pc::keyboard().getch();
    if (!is_digit(c)) typed.value = 0;  // a number is typed in one go
    if (is_digit(c)) {
      const int number = typed.type(c, groupmax);
      // Typed 0 leaves the loop with result still 0, which is turned into -1 below without
      // changing the current group.
      if (number == 0) break;
      k = number - 1;
    } else if (c == kLeft && k >= kTate) {
      k -= kTate;
    } else if (c == kRight && k < 30) {
      k += kTate;
    } else if (c == kDown && k < groupmax - 1) {
      ++k;
    } else if (c == kUp && k > 0) {
      --k;
    } else if (c == 13 && group_can_be_chosen(k)) {
      result = -2;
    } else if (c == 27) {
      result = -1;
    }
    show_group_number(x, y, k);
  }
  // Emptied before the load, because ryoriload overwrites only the entries it reads and changes
  // none when the list is missing or refused.
  for (auto& entry : ryoriname) entry.clear();
  ryoribangomax = 0;
  if (result == 0) return -1;  // typed 0
  ryorigroupbango = static_cast<int16_t>(k);
  // The list is also loaded when Escape ended the choice on a named group.
  if (!ryorigroupname[k].empty()) ryoriload();
  return result;
}

int Ryo::ryoridisp(int x, int y) {
  WINopen(&dish_window, x, y, x + 35, y + 21, kWinCurved, 37, 0);
  int sento = 0;
  int k = 0;
  rdisp(kDishPage, sento);
  show_dish_number(x, k);
  TypedNumber typed;
  int result = 0;
  while (result == 0) {
    // The line within the page: index 23 is on page 1, four lines below y.
    const int line = y + (k % kDishPage) + 1;
    color_(x + 3, line, x + 30, line, 34);
    const int c = pc::keyboard().getch();
    // The colour is restored before the key is handled, while line still points at the old choice.
    color_(x + 3, line, x + 30, line, 37);
    if (!is_digit(c)) typed.value = 0;
    if (is_digit(c)) {
      const int number = typed.type(c, ryoribangomax);
      if (number == 0) {
        result = -1;
        break;
      }
      k = number - 1;
    } else if (c == kDown && k < ryoribangomax - 1) {
      ++k;
    } else if (c == kUp && k > 0) {
      // The list of chosen dishes can be edited only while its window is open. Escape there ends
      // the dish choice too, and the other exits return to it.
      --k;
    } else if (c == kLeft && listwindow.buff != nullptr) {
      if (listdel() == -1) result = -1;
    } else if (c == 13 && k < ryoribangomax) {
      result = -2;
    } else if (c == 27) {
      result = -1;
    }
    if (k / kDishPage != sento) {
      sento = k / kDishPage;
      rdisp(kDishPage, sento);
    }
    show_dish_number(x, k);
  }
  // Set on every exit, not only on a choice, so callers must look at the result before using the
  // dish.
  ryoribango = static_cast<int16_t>(k + 1);
  WINclose(&dish_window);
  return result;
}

void Ryo::rdisp(int tate, int sento) {
  WINDOW* w = &dish_window;
  pc::screen().plane_clear();
  WINcls(w);
  char title[64];
  std::snprintf(title, sizeof title, "ｸﾞﾙｰﾌﾟ[%-8s]の料理名一覧", ryorigroupname[ryorigroupbango].c_str());
  WINtitle(w, 0, -1, 36, title);
  WINcolor(w, 37);
  for (int line = 1; line <= tate; ++line) {
    // Page 2 begins at index 40, so its lower ten lines lie beyond the table and stay blank.
    const int k = tate * sento + line - 1;
    if (k < kRyoriMax) WINdput(w, 1, line, std::string(line_of(ryoriname[k])).c_str());
  }
}

void Ryo::list_for_kondate() {
  // A full list takes no further dish and is just drawn again. The group is stored with the name
  // because the current group may change before the list is used.
  if (listmax < kListMax) {
    listryori[listmax] = ryoriname[ryoribango - 1];
    listgroupbango[listmax] = ryorigroupbango;
    ++listmax;
  }
  draw_list();
}

int Ryo::listdel() {
  int k = 0;
  for (;;) {
    color_(3, k + 4, 30, k + 4, 39);
    const int c = pc::keyboard().getch();
    color_(3, k + 4, 30, k + 4, 7);
    if (c == 13 || c == kLeft) return -2;
    if (c == 27) return -1;
    if (c == kUp && k > 0) --k;
    if (c == kDown && k < listmax - 1) ++k;
    // After the last entry is deleted, k can equal listmax; this test then stops a second deletion
    // until the cursor moves up.
    if (c == kDel && k < listmax) {
      for (int i = k; i + 1 < listmax; ++i) {
        listryori[i] = listryori[i + 1];
        listgroupbango[i] = listgroupbango[i + 1];
      }
      --listmax;
      draw_list();
    }
  }
}
