// The editing panel of a food's order master record and the shop picker it opens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chumonkanren.h"
#include "platform/machine.h"

namespace {

constexpr int kValueX = 40;  // the value column, behind the 9-byte labels
constexpr int kLastShop = kMiseBango - 1;
constexpr int kLastField = 9;
constexpr int kTextField = 5;

constexpr int kPickerRows = 23;
constexpr int kPickerWidth = 25;

// Field-input codes that end the field editors.
constexpr int kFieldUp = 5;
constexpr int kFieldDown = 24;

constexpr const char* kShopRow[kMiseBango] = {"店番号０:%2d %s", "店番号１:%2d %s", "店番号２:%2d %s",
                                              "店番号３:%2d %s", "店番号４:%2d %s"};
constexpr const char* kNoShopRow[kMiseBango] = {"店番号０:%2d 未登録    ", "店番号１:%2d 未登録    ",
                                                "店番号２:%2d 未登録    ", "店番号３:%2d 未登録    ",
                                                "店番号４:%2d 未登録    "};

bool is_shop(int n) { return n >= 1 && n <= kMiseMax; }

// A shop name over the whole 20 bytes of its place, whatever the one before left there.
std::string shop_name(int shop) {
  std::string name(misename[shop - 1]);
  name.resize(kMiseName, ' ');
  return name;
}

class Panel {
 public:
  Panel(int* mbango, int& tan, float& tkansan, FixedStr<5>& keta, FixedStr<5>& tani, int& sflag)
      : mbango_(mbango), tan_(tan), tkansan_(tkansan), keta_(keta), tani_(tani), sflag_(sflag) {}

  void run(int food) {
    char title[96];
    std::snprintf(title, sizeof title, "注文関連データ入力[%4d]%s", food, sname_text(food).c_str());
    WINopen(&w_, 30, 1, 78, 13, kWinCurved, 7, 6);
    WINtitle(&w_, 0, 0, 7, title);
    WINtitle(&w_, 1, 0, 7, "ﾘﾀｰﾝ:確定 ｽﾍﾟｰｽ:確認 TAB:店名選択");
    WINcolor(&w_, 7);
    show();
    for (int field = 0;;) {
      const int key = edit(field);
      if (field > kLastShop || (key != kFieldUp && key != kFieldDown)) show();
      if (key == 13 || key == 27) break;
      field = next_field(field, key);
    }
    WINclose(&w_);
  }

 private:
  void show() { chdatadisp(&w_, mbango_, tan_, tkansan_, keta_, tani_, sflag_, 1); }

  int next_field(int field, int key) {
    if (key == kFieldUp) return std::max(field - 1, 0);
    if (key == kFieldDown) return std::min(field + 1, kLastField);
    if (key == 9 && field <= kLastShop) pick_shop(field);
    return field;
  }

  void pick_shop(int field) {
    const int shop = miseban_select();
    if (shop == -1) return;
    mbango_[field] = shop;
    show();
  }

  // The key that ended the field.
  int edit(int field) {
    const int y = field + 2;
    if (field <= kLastShop) return readint(&mbango_[field], 2, kValueX, y, 0);
    if (field == 5) return readint(&tan_, 4, kValueX, y, 0);
    if (field == 6) return edit_grams(y);
    if (field == 7) return edit_keta(y);
    if (field == 8) return edit_tani(y);
    return readint(&sflag_, 1, kValueX, y, 0);
  }

  // Only grams above 0 make units per kilogram; 0 or nothing typed keeps them.
  int edit_grams(int y) {
    float grams = 0;
    const int key = readflt(&grams, 6, 1, kValueX, y, 0, 0);
    if (grams > 0) tkansan_ = 1000 / grams;
    return key;
  }

  int edit_keta(int y) {
    char text[kTextField + 1] = "";
    const int key = read_text(text, y);
    if (text[0] != '\0') keta_ = keta_for_tani(text, tani_);
    return key;
  }

  // A unit that begins with "0" is no unit.
  int edit_tani(int y) {
    char text[kTextField + 1] = "";
    const int key = read_text(text, y);
    if (text[0] == '\0') return key;
    tani_ = text[0] == '0' ? "" : text;
    keta_ = keta_for_tani(keta_, tani_);
    return key;
  }

  // The text fields start empty.
  static int read_text(char (&text)[kTextField + 1], int y) {
    dispf(kValueX, y, 7, "%*s", kTextField, "");
    return readstr(text, kTextField, kValueX, y, 0);
  }

  WINDOW w_;
  int* mbango_;
  int& tan_;
  float& tkansan_;
  FixedStr<5>& keta_;
  FixedStr<5>& tani_;
  int& sflag_;
};

// The picker's cursor after a key: 8 and 12 a column left and right, 11 and 10 a shop
// up and down.
int picked_after(int index, int key) {
  if (key == 8 && index >= kPickerRows) return index - kPickerRows;
  if (key == 12 && index + kPickerRows < kMiseMax) return index + kPickerRows;
  if (key == 10) return std::min(index + 1, kMiseMax - 1);
  if (key == 11) return std::max(index - 1, 0);
  return index;
}

void picker_bar(int index, int code) {
  const int c = index / kPickerRows;
  const int y = index % kPickerRows + 2;
  color_(kPickerWidth * c + 2, y, kPickerWidth * c + kPickerWidth, y, code);
}

}  // namespace

void chumondatatese(int* mbango, int& tan, float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int& sflag,
                    int& /*nkubun: no screen changes it*/, int shokuhinbango) {
  misenameload();
  Panel(mbango, tan, tkansan, sketa, stani, sflag).run(shokuhinbango);
}

void chdatadisp(WINDOW* w, int* mbango, int tan, float tkansan, std::string_view sketa, std::string_view stani,
                int sflag, int vt) {
  WINcls(w);
  for (int k = 0; k < kMiseBango; ++k) {
    if (is_shop(mbango[k])) {
      WINdputf(w, 1, vt + k, kShopRow[k], mbango[k], shop_name(mbango[k]).c_str());
      continue;
    }
    mbango[k] = 0;
    WINdputf(w, 1, vt + k, kNoShopRow[k], 0);
  }
  WINdputf(w, 1, vt + 5, "単価    :%4d", tan);
  if (tkansan == 0) {
    WINdputf(w, 1, vt + 6, "g/単位  :未登録");
  } else {
    WINdputf(w, 1, vt + 6, "g/単位  :%6.1lf", static_cast<double>(1000 / tkansan));
  }
  const std::string keta(sketa), tani(stani);
  WINdputf(w, 1, vt + 7, "桁*     :%-5s", keta.c_str());
  WINdputf(w, 1, vt + 8, "単位*   :%-5s", tani.c_str());
  WINdputf(w, 1, vt + 9, "換算無=1:%d", sflag);
  WINdputf(w, 1, vt + 10, "  *桁と単位文字数の合計は7  ");
}

int miseban_select() {
  WINDOW w;
  WINopen(&w, 1, 1, 79, 25, kWinCurved, 7, 4);
  WINtitle(&w, 0, 0, 7, "店番号選択");
  WINtitle(&w, 1, 0, 7, "ﾘﾀｰﾝ:確定 ESC:確定しない");
  WINcolor(&w, 7);
  mnamedisp(&w, kPickerRows, kPickerWidth);
  int index = 0;
  int key = 0;
  while (key != 13 && key != 27) {
    picker_bar(index, 39);
    key = pc::keyboard().getch();
    picker_bar(index, 7);
    index = picked_after(index, key);
  }
  WINclose(&w);
  return key == 27 ? -1 : index + 1;
}

void mnamedisp(WINDOW* w, int tate, int xhaba) {
  if (tate < 1) return;
  for (int i = 0; i < kMiseMax; ++i) {
    WINdputf(w, xhaba * (i / tate) + 1, i % tate + 1, "%2d %-20s", i + 1, misename[i].c_str());
  }
}

