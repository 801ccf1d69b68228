// The order panel beside a plan's rows: the order data of the foods of the editor's
// page, changed by short typed commands.
#include "chumon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/chumon.h"
#include "common/toolkit.h"
#include "platform/sjis.h"
#include "ryori.h"

namespace {

constexpr int kTextMax = 5;
constexpr size_t kShopName = 12;

// Field-input codes that end readstr.
constexpr int kFieldUp = 5;
constexpr int kFieldDown = 24;

WINDOW* panel = nullptr;
const int16_t* foods = nullptr;  // the editor's food numbers, rows 0 to shokuhinbangomax - 1

// The food of editor row i, or 0 for a row beyond the plan or a dish header.
int food_at(int i) {
  if (foods == nullptr || i < 0 || i >= hyo.shokuhinbangomax) return 0;
  return std::max<int>(foods[i], 0);
}

std::string first_shop_name(int shop) {
  if (shop < 1 || shop > kMiseMax) return {};
  const std::string_view name = misename[shop - 1];
  return std::string(name.substr(0, pc::sjis_fit(name, kShopName)));
}

void show_row(int line, int food) {
  if (food == 0) {
    WINdputf(panel, 1, line, "%37s", "");
    return;
  }
  int mbango[kMiseBango];
  int tanka = 0, sflag = 0, nkubun = 0;
  float tkansan = 0;
  FixedStr<5> keta, tani;
  chumondataload(mbango, tanka, tkansan, keta, tani, sflag, nkubun, food);
  const std::string name = first_shop_name(mbango[0]);
  if (tkansan == 0) {
    WINdputf(panel, 1, line, "%12s(%2d) 未登録 %5s %5s %2d", name.c_str(), mbango[0], keta.c_str(), tani.c_str(),
             nkubun);
    return;
  }
  WINdputf(panel, 1, line, "%12s(%2d) %6.1lf %5s %5s %2d", name.c_str(), mbango[0], static_cast<double>(1000 / tkansan),
           keta.c_str(), tani.c_str(), nkubun);
}

// "#" and a format, or "#" and a unit; then the format's width and the unit's bytes
// are made to fill 7 columns.
void set_keta_or_tani(std::string_view rest, int food) {
  float tkansan = 0;
  FixedStr<5> keta, tani;
  chumon_tani_load(tkansan, keta, tani, food);
  const bool is_keta = !rest.empty() && ((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.');
  if (is_keta) {
    keta = rest;
  } else {
    tani = rest;
  }
  chumon_sketa_save(keta_for_tani(keta, tani), tani, food);
}

bool is_command(const std::string& text) {
  return !text.empty() && (text[0] == '*' || text[0] == '#' || (text[0] >= '1' && text[0] <= '9'));
}

// Grams per order unit (above 0 only), the format or unit, or the first shop.
void command(const std::string& text, int food) {
  if (text[0] == '*') {
    const double grams = std::atof(text.c_str() + 1);
    if (grams > 0) chumon_tkansan_save(static_cast<float>(1000 / grams), food);
  } else if (text[0] == '#') {
    set_keta_or_tani(std::string_view(text).substr(1), food);
  } else {
    const int shop = std::atoi(text.c_str());
    const int mbango[kMiseBango] = {shop, 0, 0, 0, 0};
    if (shop <= kMiseMax) chumon_mbango_save(mbango, food);
  }
}

void rotate_shops(int food) {
  int mbango[kMiseBango];
  chumon_mbango_load(mbango, food);
  mbangokaiten(mbango);
  chumon_mbango_save(mbango, food);
}

}  // namespace

void mbangokaiten(int* mbango) { std::rotate(mbango, mbango + 1, mbango + kMiseBango); }

void chumondisp(int sento, int tate) {
  WINdputf(panel, 1, 1, "業者名      (No) g/単位　桁  単位 区分");
  for (int i = sento * tate; i < (sento + 1) * tate && i < hyo.shokuhinbangomax; ++i) {
    show_row(i - sento * tate + 2, food_at(i));
  }
}

// Only the rows of the plan take commands, and of them only the foods.
void f4key(int sento, int tate, const int16_t* shokuhinbango, WINDOW* w) {
  panel = w;
  foods = shokuhinbango;
  WINtitle(w, 0, 0, 7, "注文関連データ(ESC:終了)>     ");
  WINtitle(w, 1, 0, 7, "TAB,No:店 *:g/単位 #:桁,単位");
  WINcolor(w, 7);
  chumondisp(sento, tate);
  const int first = sento * tate;
  const int last_row = std::clamp(hyo.shokuhinbangomax - first, 1, tate) - 1;
  int row = 0;
  for (;;) {
    color_(41, row + 3, 50, row + 3, 34);
    char buf[kTextMax + 1] = "";
    const int key = readstr(buf, kTextMax, 70, 1, 0);
    color_(41, row + 3, 50, row + 3, 7);
    const std::string text(buf, std::strcspn(buf, "\r\n"));
    const int food = food_at(first + row);
    if (is_command(text)) {
      if (food == 0) continue;
      command(text, food);
      chumondisp(sento, tate);
      continue;
    }
    if (key == kFieldUp) row = std::max(row - 1, 0);
    if (key == kFieldDown) row = std::min(row + 1, last_row);
    if (key == 9 && food != 0) {
      rotate_shops(food);
      chumondisp(sento, tate);
    }
    if (key == 27) break;
  }
  panel = nullptr;
  foods = nullptr;
}
