// The dish groups, their dishes and the menu plans, written through the working table
// as the editor leaves it for the main program's saves.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "common/env.h"
#include "common/uchiwake.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "source.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

struct Dish {
  std::string group;
  std::string name;
  std::vector<std::pair<int, float>> rows;  // food number, grams per serving
};

std::vector<Dish> read_dishes(const std::string& source, const FoodNumbers& foods) {
  std::vector<Dish> dishes;
  for (const Row& row : read_tsv(source + "dishes.tsv")) {
    if (!row[0].empty()) {
      need_columns(row, 2, "dishes.tsv");
      dishes.push_back({row[0], row[1], {}});
      continue;
    }
    need_columns(row, 4, "dishes.tsv");
    if (dishes.empty()) fail("dishes.tsv: a food before the first dish");
    dishes.back().rows.emplace_back(food_number(foods, row[2], "dishes.tsv"), std::strtof(row[3].c_str(), nullptr));
  }
  return dishes;
}

// The groups in the order the dishes name them first.
std::vector<std::string> group_names(const std::vector<Dish>& dishes) {
  std::vector<std::string> groups;
  for (const Dish& d : dishes) {
    if (std::find(groups.begin(), groups.end(), d.group) == groups.end()) groups.push_back(d.group);
  }
  return groups;
}

void save_groups(const std::vector<std::string>& groups) {
  if (static_cast<int>(groups.size()) > kGroupMax) fail("dishes.tsv: more than 50 groups");
  groupmax = static_cast<int16_t>(groups.size());
  for (int i = 0; i < groupmax; ++i) ryorigroupname[i] = groups[static_cast<size_t>(i)];
  Ryo r;
  if (!r.savegroup()) fail("cannot write " + datapath("環境設定.DAT"));
  r.makedir(40, 1);
}

void save_dish(int group, const Dish& d) {
  Ryo r;
  ryorigroupbango = static_cast<int16_t>(group);
  if (!r.ryori_shinki()) fail("dishes.tsv: more than 50 dishes in " + d.group);
  ryoriname[ryoribango - 1] = std::to_string(ryoribango) + "," + d.name;
  if (static_cast<int>(d.rows.size()) > kRowsMax) fail("dishes.tsv: " + d.name + " has more than 59 foods");
  hyo = WorkTable{};
  for (const auto& [number, grams] : d.rows) {
    const int i = hyo.shokuhinbangomax++;
    hyo.shokuhinbango[i] = static_cast<int16_t>(number);
    hyo.shokuhinbairitu[i] = grams;
  }
  if (!r.ryorisave(1)) fail("cannot write the dish " + d.name);
}

// The dish number of the entry "number,name" in the current group's list, or 0.
int dish_number(const std::string& name) {
  for (int k = 0; k < ryoribangomax; ++k) {
    if (middc(ryoriname[k], 2) == name) return k + 1;
  }
  return 0;
}

int group_number(const std::string& name) {
  for (int i = 0; i < groupmax; ++i) {
    if (name == ryorigroupname[i].c_str()) return i;
  }
  return -1;
}

struct DishRef {
  int group = -1;
  int dish = 0;
};

// The group and number of the dish "group/name" in the data directory's lists; a
// group of -1 when they do not hold it.
DishRef find_dish(const std::string& reference) {
  const size_t slash = reference.find('/');
  if (slash == std::string::npos) return {};
  const int group = group_number(reference.substr(0, slash));
  if (group < 0) return {};
  ryorigroupbango = static_cast<int16_t>(group);
  ryoribangomax = 0;
  Ryo r;
  r.ryoriload();
  const int dish = dish_number(reference.substr(slash + 1));
  return dish > 0 ? DishRef{group, dish} : DishRef{};
}

// Every plan's dishes, or nothing when one of them is missing.
std::vector<std::vector<DishRef>> find_plan_dishes(const std::vector<Row>& plans) {
  std::vector<std::vector<DishRef>> found;
  for (const Row& row : plans) {
    need_columns(row, 1 + kUchiwakeMax, "plans.tsv");
    std::vector<DishRef> dishes;
    for (size_t c = 1 + kUchiwakeMax; c < row.size(); ++c) {
      dishes.push_back(find_dish(row[c]));
      if (dishes.back().group >= 0) continue;
      std::fprintf(stderr, "mkdemo: the data directory has no dish %s: no demo plans\n",
                   pc::sjis_to_utf8(row[c]).c_str());
      return {};
    }
    found.push_back(dishes);
  }
  return found;
}

// The plan's dishes read in as the editor's dish reading does, then its head counts.
void save_plan(const Row& row, const std::vector<DishRef>& dishes) {
  Ryo r;
  hyo = WorkTable{};
  for (const DishRef& d : dishes) {
    ryorigroupbango = static_cast<int16_t>(d.group);
    ryoribangomax = 0;
    r.ryoriload();
    ryoribango = static_cast<int16_t>(d.dish);
    if (hyo.shokuhinbangomax >= kRowsMax || r.add_ryori_rows() != kRyoriLoaded) {
      fail("plans.tsv: " + row[0] + " does not fit 59 rows");
    }
  }
  for (int j = 0; j < kUchiwakeMax; ++j) uchiwakesu[j] = static_cast<int16_t>(std::atoi(row[1 + j].c_str()));
  kondatename = row[0];
  r.total();
  if (!r.kondate_save()) fail("cannot write the plan " + row[0]);
}

}  // namespace

void write_dishes(const std::string& source, const FoodNumbers& foods) {
  if (pc::file_exists(datapath("環境設定.DAT"))) return;
  const std::vector<Dish> dishes = read_dishes(source, foods);
  const std::vector<std::string> groups = group_names(dishes);
  save_groups(groups);
  for (size_t g = 0; g < groups.size(); ++g) {
    ryoribangomax = 0;
    for (const Dish& d : dishes) {
      if (d.group == groups[g]) save_dish(static_cast<int>(g), d);
    }
  }
}

// Plans are made of the dishes the data directory holds; a kitchen whose dishes are
// its own gets no demo plans.
void write_plans(const std::string& source) {
  if (pc::file_exists(datapath("KONDATE"))) return;
  Ryo r;
  if (r.initgroup() != Loaded::Ok) fail("cannot read " + datapath("環境設定.DAT"));
  const std::vector<Row> plans = read_tsv(source + "plans.tsv");
  const std::vector<std::vector<DishRef>> dishes = find_plan_dishes(plans);
  if (dishes.empty()) return;
  exsonmoload();  // the retention of "*" dishes, as the main program loads it at its start
  for (size_t p = 0; p < plans.size(); ++p) save_plan(plans[p], dishes[p]);
}
