/*
 * Builds two tables from the menu plans that match a pattern: the monthly menu with its dishes,
 * foods by colour and nutrient figures, and the list of diners whose allergens the plans hold.
 * make_hyo and make_taiou_hyo fill the shared cmrname list, open Foods once for the whole run,
 * read each plan's files into a row and take the title from the finished rows. The readers pass
 * values through globals such as el, kname and sketa, so the order of the calls matters. On
 * failure the result is false and error holds the text to show.
 */
#include "kondatehyo/hyo.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "common/allergen.h"
#include "common/allergy.h"
#include "common/cmrname.h"
#include "common/eiyoso.h"
#include "common/env.h"
#include "common/kondatefile.h"
#include "common/kondhyo.h"
#include "common/seibunmap.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/sjis.h"
#include "seibunhyo/seibundat.h"

namespace kondatehyo {

namespace {

constexpr int kBasicGroups = 6;
constexpr int kSeasonings = 17;
constexpr int kDrinks = 16;
constexpr size_t kRowsMax = 400;
constexpr size_t kCmrLine = 79;

struct Usual {
  const char* id;
  const char* heading;
};
constexpr Usual kUsual[kFigures] = {{"ENERC_KCAL", "エネルギー(kcal)"},
                                    {"PROT-", "たんぱく質(g)"},
                                    {"FAT-", "脂質(g)"},
                                    {"NACL_EQ", "食塩相当量(g)"}};

bool lead(char c) { return pc::is_sjis_lead(static_cast<uint8_t>(c)); }

bool two_bytes(std::string_view s, size_t i, const char* code) { return s.substr(i, 2) == code; }

// i must be at the start of a character, since the second byte of a two-byte one can equal '['.
// The list holds the full-width blank and opening brackets.
bool ends_word(std::string_view s, size_t i) {
  if (!lead(s[i])) return s[i] == ' ' || s[i] == '(' || s[i] == '[' || s[i] == '<';
  for (const char* b : {"　", "（", "［", "〔", "「", "【", "＜", "《", "〈"}) {
    if (two_bytes(s, i, b)) return true;
  }
  return false;
}

// Takes off ASCII blanks only; a full-width blank stays. No Shift-JIS second byte equals a blank,
// so no character is cut in half.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// What the listing said on the screen, as one line.
std::string said_on_screen() {
  std::string text;
  const pc::Screen& s = pc::screen();
  for (int y = 0; y < pc::kLines; ++y) {
    std::string line;
    for (int x = 0; x < pc::kColumns; ++x) {
      const pc::Cell& c = s.at(x, y);
      // A two-byte character fills two cells and its left one holds both bytes, the lead byte
      // high: 0x8BA0 gives 0x8B, then 0xA0.
      if (c.half == pc::Half::Right) continue;
      if (c.half == pc::Half::Left) line += static_cast<char>(c.code >> 8);
      line += static_cast<char>(c.code & 0xFF);
    }
    line = trimmed(line);
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

std::string plan_path(std::string_view plan, const char* kakuchosi) {
  return datapath("KONDATE\\") + std::string(plan) + kakuchosi;
}

// The food table's three files, open for the whole table.
struct Foods {
  pc::File table, names, ratios;
  std::vector<Binding> bindings;  // by food number, where SEIBUN.DAT binds one
  // Declared before allergens, whose initialiser reads it. Both load on construction, so
  // make_taiou_hyo can use the names before open.
  AllergenNames allergen_names = load_allergen_names();
  AllergenTable allergens = load_allergen_table(allergen_names);
  bool open(std::string& error) {
    for (auto [f, name] : {std::pair{&table, "FTABLE25.DAT"}, {&names, "FNAME40.DAT"}}) {
      if (f->open(datapath(name), "rb")) continue;
      error = datapath(name) + "がありません";
      return false;
    }
    ratios.open(datapath("BUNRUIHI.DAT"), "rb");
    pc::File seibun;
    if (seibun.open(datapath("SEIBUN.DAT"), "r")) {
      for (Binding& b : read_seibun_dat(seibun).foods) {
        if (b.food <= 0 || b.food > kShokuhinMax) continue;
        // The vector is indexed by food number and grows to fit: food 120 makes it 121 long, and
        // the slots skipped hold no binding.
        if (bindings.size() <= static_cast<size_t>(b.food)) bindings.resize(static_cast<size_t>(b.food) + 1);
        bindings[static_cast<size_t>(b.food)] = std::move(b);
      }
    }
    return true;
  }
  const Binding* binding(int n) const {
    // The comparison with n sorts out the slots that open only made by growing the vector.
    return n > 0 && static_cast<size_t>(n) < bindings.size() && bindings[static_cast<size_t>(n)].food == n
               ? &bindings[static_cast<size_t>(n)]
               : nullptr;
  }
};

// SEIBUN.MAP's identifiers are tried first, then the ones that the names in kname give; used keeps
// a nutrient from matching two figures.
void figure_columns(Hyo& hyo) {
  SeibunMap map;
  pc::File f;
  if (f.open(datapath("SEIBUN.MAP"), "r")) map = read_seibun_map(f);
  std::vector<bool> used(kEiyosoMax, false);
  std::array<int, kFigures> chosen;
  for (int i = 0; i < kFigures; ++i) {
    chosen[i] = -1;
    for (int k = 0; k < kEiyosoMax && chosen[i] < 0; ++k) {
      if (!used[k] && map[k] == kUsual[i].id) chosen[i] = k;
    }
    for (int k = 0; k < kEiyosoMax && chosen[i] < 0; ++k) {
      if (!used[k] && identifier_of_name(kname[k]) == kUsual[i].id) chosen[i] = k;
    }
    if (chosen[i] >= 0) used[chosen[i]] = true;
  }
  // Runs after the whole matching pass, so a figure without a match can't take a nutrient that a
  // later figure is matched to.
  for (int i = 0; i < kFigures; ++i) {
    Figure& fig = hyo.figures[i];
    if (chosen[i] >= 0) {
      fig = {chosen[i], kUsual[i].heading};
      continue;
    }
    // Takes the first nutrient that is neither used nor marked 'N' in hihyoji. The bound keeps k
    // in the table, so when none is left the last nutrient is taken as it is.
    int k = 0;
    while (k + 1 < kEiyosoMax && (used[k] || hihyoji[k] == 'N')) ++k;
    used[k] = true;
    fig = {k, std::string(kname[k])};
  }
}

std::string figure_text(const Figure& fig, float value) {
  std::string text;
  KetaText(sketa[fig.k]).append(text, value);
  return trimmed(text);
}

std::string food_name(Foods& foods, int n) {
  const Binding* b = foods.binding(n);
  if (b != nullptr && !b->short_name.empty()) return b->short_name;
  FixedStr<43> whole;
  read_name_line(foods.names, whole, n);
  return short_name(whole);
}

// The name of a food that a plan serves alone, before its first dish.
std::string single_name(Foods& foods, int n) {
  FixedStr<43> whole;
  read_name_line(foods.names, whole, n);
  return trimmed(std::string_view(whole).substr(0, std::string_view(whole).find_first_of("\r\n")));
}

bool read_kdt(std::string_view plan, std::vector<KdtRow>& rows, std::string& error) {
  const std::string kdt = plan_path(plan, ".KDT");
  pc::File f;
  if (!f.open(kdt, "r")) {
    error = kdt + "がありません";
    return false;
  }
  if (!read_kdt_rows(f, kdt, rows, kRowsMax)) {
    error = said_on_screen();
    return false;
  }
  return true;
}

// seen lasts for one plan, so a food in three dishes is listed once in the row. credit is only
// ever set, so one bound food anywhere in the table is enough.
void add_food(Gyo& row, Foods& foods, int n, std::set<std::string>& seen, bool& credit) {
  read_element_at(foods.table, n);
  if (el.gun == kDrinks || el.gun == kSeasonings) return;
  const Bunruihi ratios = read_bunruihi_at(foods.ratios, n);
  const int iro = iro_of(ratios.parc);
  const Binding* b = foods.binding(n);
  // Stands before the colour test: a bound food without a colour counts too, though it is not
  // listed.
  if (b != nullptr && !b->bango.empty()) credit = true;
  if (iro == kNoIro) return;
  const std::string name = food_name(foods, n);
  if (name.empty() || !seen.insert(name).second) return;
  row.zairyo[iro].push_back(name);
}

bool read_plan(Gyo& row, Foods& foods, const Hyo& hyo, bool& credit, std::string& error) {
  std::vector<KdtRow> rows;
  if (!read_kdt(row.plan, rows, error)) return false;
  std::set<std::string> seen;
  bool in_dish = false;
  std::vector<int> numbers;
  for (const KdtRow& r : rows) {
    numbers.push_back(r.number);
    if (r.number <= 0) {
      in_dish = true;
      const std::string dish = dish_name(r.text);
      if (!dish.empty()) row.ryori.push_back(dish);
      continue;
    }
    if (!in_dish) {
      const std::string single = single_name(foods, r.number);
      if (!single.empty()) row.ryori.push_back(single);
    }
    add_food(row, foods, r.number, seen, credit);
  }
  row.allergens = allergen_words(foods.allergen_names, allergens_of(foods.allergens, numbers));
  const std::string cmr = plan_path(row.plan, ".CMR");
  pc::File c;
  float sums[kEiyosoMax];
  if (!c.open(cmr, "r")) {
    error = cmr + "がありません";
    return false;
  }
  if (!read_whole_cmr(c, sums)) {
    error = cmr + "が途中で切れています";
    return false;
  }
  for (int i = 0; i < kFigures; ++i) {
    row.values[i] = sums[hyo.figures[i].k];
    row.texts[i] = figure_text(hyo.figures[i], row.values[i]);
  }
  return true;
}

template <class Row>
void date_of(Row& row) {
  FixedStr<3> you;
  // Zeroes mark a plan whose name gives no date; title_of passes over such rows.
  if (zorvyoubi(row.yy, row.mm, row.dd, you, row.plan) < 0) row.yy = row.mm = row.dd = 0;
  row.you = std::string(you);
}

// Returns nothing as soon as two rows differ in the first letter of their plan, which stands for
// the meal. rows must not be empty, as front() needs one.
template <class Rows>
std::string meal_of(const Rows& rows) {
  const char letter = rows.front().plan[0];
  for (const auto& r : rows) {
    if (r.plan[0] != letter) return {};
  }
  FixedStr<5> meal;
  ahbout(letter, meal);
  return std::string(meal);
}

// The months of the rows, what the table is and the meal when all rows share one; else
// each row says its meal.
template <class Rows>
std::string title_of(Rows& rows, const char* what) {
  // first and last go by the order of the rows, not by comparing dates, so the rows have to arrive
  // sorted. With no dated row the title has no months.
  const typename Rows::value_type* first = nullptr;
  const typename Rows::value_type* last = nullptr;
  for (const auto& r : rows) {
    if (r.yy == 0) continue;
    if (first == nullptr) first = &r;
    last = &r;
  }
  std::string title = first != nullptr ? month_title(first->yy, first->mm, last->yy, last->mm) : "";
  title += what;
  const std::string meal = meal_of(rows);
  if (meal.empty()) {
    for (auto& r : rows) {
      FixedStr<5> its;
      ahbout(r.plan[0], its);
      r.meal = std::string(its);
    }
    return title;
  }
  return title + "（" + meal + "）";
}

void mean_and_kijun(Hyo& hyo) {
  for (int i = 0; i < kFigures; ++i) {
    double sum = 0;
    // Adds up the values themselves, not their texts, so the text's rounding comes last. The
    // division needs at least one row.
    for (const Gyo& r : hyo.rows) sum += r.values[i];
    hyo.mean[i] = figure_text(hyo.figures[i], static_cast<float>(sum / static_cast<double>(hyo.rows.size())));
  }
  pc::File f;
  if (!f.open(datapath("XGRAPH.DAT"), "r")) return;
  float kijun[kEiyosoMax];
  read_kijun(f, kijun);
  for (int i = 0; i < kFigures; ++i) hyo.kijun[i] = figure_text(hyo.figures[i], kijun[hyo.figures[i].k]);
}

Kondhyo kondhyo_of() {
  Kondhyo k = kondhyo_default();
  pc::File f;
  if (f.open(datapath(kKondhyoFile), "r")) k = read_kondhyo(f);
  return k;
}

void kitchen_of(Hyo& hyo) {
  Kondhyo k = kondhyo_of();
  hyo.kitchen = trimmed(k.name);
  hyo.notes = std::move(k.notes);
}

// A plan's dishes as its rows make them: a header and the foods after it, or a food served
// alone before the first header.
struct Dish {
  std::string name;
  std::vector<int> foods;
};

std::vector<Dish> dishes_of(const std::vector<KdtRow>& rows, Foods& foods) {
  std::vector<Dish> dishes;
  bool in_dish = false;
  for (const KdtRow& r : rows) {
    if (r.number <= 0) {
      in_dish = true;
      // A header without a name is kept here, unlike in read_plan: its foods would else join the
      // dish before it.
      dishes.push_back({dish_name(r.text), {}});
    } else if (!in_dish) {
      dishes.push_back({single_name(foods, r.number), {r.number}});
    } else {
      dishes.back().foods.push_back(r.number);
    }
  }
  return dishes;
}

// The plan's dishes that hold some of the allergens, each with those of its foods.
std::vector<std::string> dishes_holding(const std::vector<Dish>& dishes, AllergenSet avoided, Foods& foods) {
  std::vector<std::string> texts;
  for (const Dish& d : dishes) {
    std::string text;
    for (int n : d.foods) {
      const AllergenSet held = foods.allergens.of(n) & avoided;
      if (held == 0) continue;
      // The dish's name is written with its first matching food only: dish A with foods x and y
      // gives "A：x(...)、y(...)".
      text += text.empty() ? d.name + "：" : "、";
      text += food_name(foods, n) + "(" + allergen_line(foods.allergen_names, held) + ")";
    }
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

// The diners to look out for and the categories of 内訳.dat that the head counts go by.
struct Kitchen {
  Diners diners;
  std::vector<std::string> categories;
  int umax = 0;
};

// Adds a diner when the plan holds an allergen to avoid and the head counts don't rule the diner
// out. No such diner is no error: the row stays empty and make_taiou_hyo drops it.
bool concerned_diners(TaiouGyo& row, const Kitchen& k, Foods& foods, std::string& error) {
  std::vector<KdtRow> rows;
  if (!read_kdt(row.plan, rows, error)) return false;
  std::vector<int> numbers;
  for (const KdtRow& r : rows) numbers.push_back(r.number);
  const AllergenSet plan = allergens_of(foods.allergens, numbers);
  int16_t counts[kUchiwakeMax] = {};
  pc::File nin;
  // Without a .NIN nobody can be ruled out by category, so the test below lists each diner whose
  // allergens match.
  const bool served_known = nin.open(plan_path(row.plan, ".NIN"), "r");
  if (served_known) read_nin(nin, counts);
  const std::vector<Dish> dishes = dishes_of(rows, foods);
  for (const Diner& d : k.diners.list) {
    const AllergenSet held = d.avoids & plan;
    if (held == 0 || (served_known && !diner_eats(d, k.categories, counts, k.umax))) continue;
    row.diners.push_back({d.name, d.category, serving_name(d.serving), allergen_words(foods.allergen_names, held),
                          dishes_holding(dishes, held, foods)});
  }
  return true;
}

std::string era_year(int yy, int mm) {
  // 令和 starts in May 2019: April 2019 is 2019 - 1988 = 31, 平成31年, and May is 2019 - 2018 = 1,
  // 令和元年.
  const bool reiwa = yy > 2019 || (yy == 2019 && mm >= 5);
  const int year = reiwa ? yy - 2018 : yy - 1988;
  return std::string(reiwa ? "令和" : "平成") + (year == 1 ? "元" : std::to_string(year)) + "年";
}

}  // namespace

// On false the sums before the missing line are already overwritten, so the caller must not use
// the array.
bool read_whole_cmr(pc::File& f, float* sums) {
  std::string line;
  for (int k = 0; k < kEiyosoMax; ++k) {
    if (!read_text_line(f, line, kCmrLine)) return false;
    sums[k] = file_float(std::atof(line.c_str()));
  }
  return true;
}

int iro_of(const float* ratios) {
  int group = -1;
  for (int g = 0; g < kBasicGroups; ++g) {
    // The strict comparison leaves a tie with the lower group: 30 in both groups 1 and 2 picks 1,
    // so kAka. With no ratio above zero the group stays -1 and the result is kNoIro.
    if (ratios[g] > 0 && (group < 0 || ratios[g] > ratios[group])) group = g;
  }
  constexpr int kIroOfGroup[kBasicGroups] = {kAka, kAka, kMidori, kMidori, kKi, kKi};
  return group < 0 ? kNoIro : kIroOfGroup[group];
}

// Moves two bytes past a lead byte so that ends_word sees only first bytes: "にんじん 皮つき" gives
// "にんじん". A name that starts with a blank or a bracket has an empty first word and is used whole.
std::string short_name(std::string_view name) {
  size_t i = 0;
  while (i < name.size() && !ends_word(name, i)) i += lead(name[i]) && i + 1 < name.size() ? 2 : 1;
  const std::string word = trimmed(name.substr(0, i));
  return word.empty() ? trimmed(name) : word;
}

// "[主菜]1,ハンバーグ*" becomes "ハンバーグ": the bracketed part goes, then the digits with their comma, then
// the star.
std::string dish_name(std::string_view header) {
  size_t i = 0;
  if (!header.empty() && header[0] == '[') {
    size_t j = 1;
    while (j < header.size() && header[j] != ']') j += lead(header[j]) && j + 1 < header.size() ? 2 : 1;
    i = j < header.size() ? j + 1 : 0;
  }
  size_t digits = i;
  while (digits < header.size() && header[digits] >= '0' && header[digits] <= '9') ++digits;
  // Digits count as a number only with a comma behind them, so "3色丼" keeps its 3.
  if (digits < header.size() && header[digits] == ',') i = digits + 1;
  std::string name;
  for (; i < header.size(); ++i) {
    if (header[i] != '*') name += header[i];
  }
  return trimmed(name);
}

// April to May 2019 gives "平成31年4月〜令和元年5月（2019年）", while April to June 2024 names the era year
// once: "令和6年4月〜6月（2024年）".
std::string month_title(int yy1, int mm1, int yy2, int mm2) {
  std::string title = era_year(yy1, mm1) + std::to_string(mm1) + "月";
  if (yy2 != yy1 || mm2 != mm1) {
    title += "〜";
    if (era_year(yy2, mm2) != era_year(yy1, mm1)) title += era_year(yy2, mm2);
    title += std::to_string(mm2) + "月";
  }
  title += "（";
  title += std::to_string(yy1);
  if (yy2 != yy1) {
    title += "〜";
    title += std::to_string(yy2);
  }
  return title + "年）";
}

bool make_hyo(std::string_view pattern, Hyo& hyo, std::string& error) {
  if (cmrnameload(pattern) != 0 || cmrnamesort() != 0) {
    error = said_on_screen();
    return false;
  }
  // Has to run before figure_columns, which looks through the names, and before any value is put
  // into text.
  initsketa();
  Foods foods;
  if (!foods.open(error)) return false;
  figure_columns(hyo);
  kitchen_of(hyo);
  for (int i = 0; i < cmrcount(); ++i) {
    Gyo row;
    row.plan = std::string(cmrname[i]);
    date_of(row);
    // A failure leaves the rows of earlier plans in hyo, so the caller must not use it on false.
    if (!read_plan(row, foods, hyo, hyo.credit, error)) return false;
    hyo.rows.push_back(std::move(row));
  }
  hyo.title = title_of(hyo.rows, "給食献立表");
  mean_and_kijun(hyo);
  return true;
}

bool make_taiou_hyo(std::string_view pattern, TaiouHyo& hyo, std::string& error) {
  Foods foods;
  Kitchen k;
  if (!load_diners(foods.allergen_names, k.diners, error)) return false;
  if (cmrnameload(pattern) != 0 || cmrnamesort() != 0) {
    error = said_on_screen();
    return false;
  }
  if (!foods.open(error)) return false;
  float factors[kUchiwakeMax];
  ukansanload(factors, k.umax, true);
  k.categories = uchiwake_names();
  for (int i = 0; i < cmrcount(); ++i) {
    TaiouGyo row;
    row.plan = std::string(cmrname[i]);
    date_of(row);
    if (!concerned_diners(row, k, foods, error)) return false;
    if (!row.diners.empty()) hyo.rows.push_back(std::move(row));
  }
  // Also keeps title_of from being called without a row.
  if (hyo.rows.empty()) {
    error = "アレルギー対応の対象者はいません";
    return false;
  }
  hyo.kitchen = trimmed(kondhyo_of().name);
  hyo.title = title_of(hyo.rows, "アレルギー対応表");
  return true;
}

}  // namespace kondatehyo
