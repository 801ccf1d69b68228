// Fills a demo kitchen's October 2026 with full plans: a breakfast (AS), a lunch (HS) and a
// dinner (BS) of 59 rows every day, 92 plans in all (the 31st has no dinner), saved as the
// plan editor saves them. Each plan is the demo's dishes taken in turn from a point of its
// own, with single foods to fill the rows the next dish does not fit.
#include <cstdio>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/uchiwake.h"
#include "platform/batchhost.h"
#include "platform/sjis.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

constexpr int kDays = 31;
constexpr int kPlans = 92;
constexpr int kFoods = 260;  // the demo's foods

struct Dish {
  int16_t group;
  int16_t number;
  int rows;  // its header row included
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "big_kitchen_plans: %s\n", what.c_str());
  std::exit(1);
}

void take_dish(const Dish& d) {
  ryorigroupbango = d.group;
  ryoribangomax = 0;
  Ryo().ryoriload();
  ryoribango = d.number;
  if (Ryo().add_ryori_rows() != kRyoriLoaded) fail("cannot read a dish of " + std::string(ryorigroupname[d.group].c_str()));
}

// Every dish of every group, with the rows it takes in a plan.
std::vector<Dish> all_dishes() {
  std::vector<Dish> dishes;
  for (int16_t g = 0; g < groupmax; ++g) {
    ryorigroupbango = g;
    ryoribangomax = 0;
    Ryo().ryoriload();
    const int count = ryoribangomax;
    for (int16_t k = 1; k <= count; ++k) {
      hyo = WorkTable{};
      take_dish({g, k, 0});
      dishes.push_back({g, k, hyo.shokuhinbangomax});
    }
  }
  if (dishes.empty()) fail("the kitchen has no dishes");
  return dishes;
}

void fill_plan(int plan, const std::vector<Dish>& dishes) {
  hyo = WorkTable{};
  const size_t first = static_cast<size_t>(plan) * 7 % dishes.size();
  for (size_t k = 0; k < dishes.size(); ++k) {
    const Dish& d = dishes[(first + k) % dishes.size()];
    if (hyo.shokuhinbangomax + d.rows <= kRowsMax) take_dish(d);
  }
  for (int food = plan * 13; hyo.shokuhinbangomax < kRowsMax; ++food) {
    const int i = hyo.shokuhinbangomax++;
    hyo.shokuhinbango[i] = static_cast<int16_t>(1 + food % kFoods);
    hyo.shokuhinbairitu[i] = 20;
    row_from_food(i, hyo.shokuhinbango[i]);
  }
}

// Lunch for the whole school; breakfast and dinner at the dormitory.
void set_diners(char meal) {
  const int16_t lunch[kUchiwakeMax] = {24, 62, 58, 64, 96, 28};
  const int16_t dormitory[kUchiwakeMax] = {0, 0, 0, 0, 22, 2};
  for (int j = 0; j < kUchiwakeMax; ++j) uchiwakesu[j] = meal == 'H' ? lunch[j] : dormitory[j];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: big_kitchen_plans <data dir of a demo kitchen>\n");
    return 2;
  }
  pc::BatchHost host;
  pc::boot(host);
  ev.set_fpath(pc::utf8_to_sjis(argv[1]) + "\\");
  if (Ryo().initgroup() != Loaded::Ok) fail("cannot read the dish groups");
  exsonmoload();
  const std::vector<Dish> dishes = all_dishes();
  int plan = 0;
  for (int day = 1; day <= kDays; ++day) {
    for (const char meal : {'A', 'H', 'B'}) {
      if (plan == kPlans) break;
      fill_plan(plan++, dishes);
      char name[16];
      std::snprintf(name, sizeof name, "%cS2610%02d", meal, day);
      kondatename = name;
      set_diners(meal);
      Ryo().total();
      if (!Ryo().kondate_save()) fail(std::string("cannot write the plan ") + name);
    }
  }
  return 0;
}
