// The monthly menu for families as a table: one row per plan that a pattern lists, its
// dishes, its main ingredients by colour and four figures of its .CMR, the month's mean
// and the per-meal standard, with the kitchen's name and notes. All texts Shift-JIS.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/eiyoso.h"
#include "platform/dosfile.h"

namespace kondatehyo {

// The three colours of the six basic food groups: 1群 2群 red, 5群 6群 yellow, 3群 4群 green.
enum Iro { kAka, kKi, kMidori, kIroMax };
constexpr int kNoIro = -1;
constexpr int kFigures = 4;

// The colour of a food's classification ratios (the six basic groups first): its largest
// ratio's, the first of equal ones; kNoIro when it has none above 0.
int iro_of(const float* ratios);
// The name an ingredient goes by: the name up to its first blank, full-width blank or
// bracket; the whole name, blanks cut, when that leaves nothing.
std::string short_name(std::string_view name);
// A dish header's text without its group, number and "*": "[主菜]12,ハンバーグ*" is ハンバーグ.
std::string dish_name(std::string_view header);

struct Gyo {
  std::string plan;
  int yy = 0, mm = 0, dd = 0;  // 0 for a plan whose name holds no date
  std::string you;             // the weekday
  std::string meal;            // 朝食, 昼食 or 夕食 when the plans are of several meals
  std::vector<std::string> ryori;
  std::array<std::vector<std::string>, kIroMax> zairyo;
  std::vector<std::string> allergens;  // of its foods, mandatory ones first
  std::array<float, kFigures> values{};
  std::array<std::string, kFigures> texts;
};

struct Figure {
  int k = 0;            // the nutrient, 0-based
  std::string heading;  // its name and unit
};

struct Hyo {
  std::string kitchen;
  std::string title;  // the months in the era and the Western year, and the meal
  std::vector<std::string> notes;
  bool credit = false;  // some food comes from the official table
  std::array<Figure, kFigures> figures;
  std::vector<Gyo> rows;
  std::array<std::string, kFigures> mean;
  std::array<std::string, kFigures> kijun;  // empty without XGRAPH.DAT
};

// A diner whom a plan's allergens concern: the allergens of theirs it holds, its dishes that
// hold them, each with those of its foods ("ハンバーグ：鶏卵(卵)、牛乳(乳)"), and how the
// kitchen serves them.
struct Taiou {
  std::string name, category, serving;
  std::vector<std::string> allergens;
  std::vector<std::string> dishes;
};

struct TaiouGyo {
  std::string plan;
  int yy = 0, mm = 0, dd = 0;
  std::string you, meal;
  std::vector<Taiou> diners;  // in ALLERGY.DAT's order, none left out
};

// The monthly allergy table: only the plans that concern some diner of ALLERGY.DAT.
struct TaiouHyo {
  std::string kitchen, title;
  std::vector<TaiouGyo> rows;
};

// The 25 sums of an open .CMR; false for a file cut short of its 25 lines.
bool read_whole_cmr(pc::File& f, float* sums);

// The credit line of the official food table.
constexpr const char* kCredit = "日本食品標準成分表（八訂）から引用";
// What the four figures are.
constexpr const char* kPerServing = "数値は１人分（換算率1.0）の値です。";

// The table of the plans the pattern lists in the data directory; false with the message
// (Shift-JIS) when the pattern lists none, a plan is there twice or a plan file is missing
// or cut short.
bool make_hyo(std::string_view pattern, Hyo& hyo, std::string& error);

// The allergy table of the plans the pattern lists. A diner is concerned by a plan whose
// foods hold an allergen they avoid, unless its .NIN serves nobody of their category. False
// with the message (Shift-JIS) as make_hyo, and when others may read ALLERGY.DAT or no plan
// concerns anybody.
bool make_taiou_hyo(std::string_view pattern, TaiouHyo& hyo, std::string& error);

// "令和8年10月（2026年）": the months of the rows (first to last) in the era and the year.
std::string month_title(int yy1, int mm1, int yy2, int mm2);

}  // namespace kondatehyo
