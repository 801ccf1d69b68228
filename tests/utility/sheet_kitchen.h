// A kitchen with order sheets: five foods with their order master records, two shops,
// and the order lines of a sheet written as the order-sheet creation appends them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "platform/machine.h"
#include "tests/utility/plan_kitchen.h"
#include "zorvut/chumonhyo.h"
#include "zorvut/chumonsho.h"

class SheetKitchen : public PlanKitchen {
 protected:
  void SetUp() override {
    PlanKitchen::SetUp();
    for (ChumonGyo& g : chumongyo) g = ChumonGyo{};
    chumongyomax = 0;
    put("MISENAME.dat", crlf({"八百屋", "肉屋"}));
    for (auto& name : misename) name.clear();
    misenameload();
    five_foods();
  }

  enum Shokuhin { kKome = 1, kTamanegi, kKyabetsu, kButa, kTamago };

  // 精白米 400 yen a kg; たまねぎ (10 % waste) 300 yen, in the default format; キャベツ
  // without price, for the converted servings; 豚もも肉 1200 yen a kg; 卵 25 yen a
  // piece of 50 g, in the narrow "##個".
  static void five_foods() {
    std::vector<Kitchen::Food> list = {{"精白米", {}}, {"たまねぎ", {}}, {"キャベツ", {}}, {"豚もも肉", {}}, {"卵", {}}};
    list[1].e.haiki = 10;
    foods(list);
    chumon({chu(400, 1, "5.1", "kg", 1), chu(300, 0, "", "", 1), chu(0, 1, "5.1", "kg", 0),
             chu(1200, 1, "5.1", "kg", 1), chu(25, 20, "2.0", "個", 1)});
  }

  static Chu chu(int tanka, float tanikansan, const char* keta, const char* tani, int sflag) {
    Chu c;
    c.misebango[0] = 1;
    c.tanka = static_cast<int16_t>(tanka);
    c.tanikansan = tanikansan;
    set_chu_text(c.keta, keta);
    set_chu_text(c.tani, tani);
    c.shohizeiflag = static_cast<int16_t>(sflag);
    c.yobi[2] = 77;  // kept by every save
    return c;
  }
  static std::string chu_bytes(const Chu& c) {
    uint8_t b[kChuSize];
    pack_chu(c, b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
  }
  static int tanka_of(int food) {
    const std::string bytes = get("CHUMON.DAT");
    return unpack_chu(reinterpret_cast<const uint8_t*>(bytes.data()) + (food - 1) * kChuSize).tanka;
  }

  // An order line: meal letter, MMDD, food, grams per serving, head count and converted
  // servings (the head count when not given).
  static Chumon order(char meal, int md, int food, float sbai, int oninz, float ninz = -1) {
    Chumon c;
    c.ahb = meal;
    c.md = static_cast<int16_t>(md);
    c.sban = static_cast<int16_t>(food);
    c.sbai = sbai;
    c.oninz = static_cast<int16_t>(oninz);
    c.ninz = ninz < 0 ? static_cast<float>(oninz) : ninz;
    return c;
  }
  static std::string order_bytes(const std::vector<Chumon>& lines) {
    std::string bytes;
    for (const Chumon& c : lines) {
      uint8_t b[kChumonSize];
      pack_chumon(c, b);
      bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    return bytes;
  }
  static void sheet(int index, const std::vector<Chumon>& lines) {
    put(std::to_string(index) + ".CHU", order_bytes(lines));
  }

  // 10 plans of February, breakfast and lunch of days 1 to 5 for 50, 75 ... 275 diners,
  // each with rice, pork and eggs: 30 lines whose quantities and prices are exact.
  static void thirty_lines() {
    std::vector<Chumon> lines;
    for (int p = 0; p < 10; ++p) {
      const char meal = p % 2 == 0 ? 'A' : 'H';
      const int md = 201 + p / 2;
      const int diners = 50 + 25 * p;
      lines.push_back(order(meal, md, kKome, 80, diners));
      lines.push_back(order(meal, md, kButa, 60, diners));
      lines.push_back(order(meal, md, kTamago, 50, diners));
    }
    sheet(0, lines);
  }

  // The sheet of shop index now on a key script; true when it returned. Every screen
  // before a key is kept.
  bool show(int now, pc::test::TestHost& host) {
    start(host);
    screens.clear();
    pages.clear();
    prices.clear();
    cursor_lines.clear();
    host.on_key_wait = [this] {
      screens.push_back(pc::test::screen_text());
      std::vector<std::string> rows, cells;
      for (int j = 0; j < kChumonTate; ++j) {
        rows.push_back(row(j));
        cells.push_back(price_cell(j));
      }
      pages.push_back(rows);
      prices.push_back(cells);
      cursor_lines.push_back(cursor_line());
    };
    const pc::test::RunResult r = pc::test::run([&] { kakuchumonshodisp(now); });
    EXPECT_FALSE(r.ended);
    return !r.dry;
  }

  // Line j of the page as the sheet shows it (57 columns from the window's first).
  static std::string row(int j) { return pc::test::screen_cells(20, j % kChumonTate + 2, 57); }
  static std::string price_cell(int j) { return pc::test::screen_cells(66, j % kChumonTate + 2, 4); }

  // The screen line whose unit-price cell is highlighted, or -1.
  static int cursor_line() {
    for (int y = 0; y < 25; ++y) {
      if ((pc::screen().at(66, y).attr & pc::attr::kReverse) != 0) return y;
    }
    return -1;
  }

  // Before every key: the screen, the rows of the page and their unit-price cells, the
  // cursor's line.
  std::vector<std::string> screens;
  std::vector<std::vector<std::string>> pages;
  std::vector<std::vector<std::string>> prices;
  std::vector<int> cursor_lines;
};
