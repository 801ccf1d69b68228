// The allergens a kitchen keeps track of. ALLERGNM.DAT names them, one a line, each with
// whether labelling is mandatory (義務) or recommended (推奨); ALLERGEN.DAT says which of
// them a food holds, one line a food that has any. Both are Shift-JIS text tables, lines
// ended by CR LF, a line beginning with ';' a comment. In memory a food's allergens are
// their positions in ALLERGNM.DAT, so an allergen added at the end changes no food's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfile.h"

constexpr const char* kAllergnmFile = "ALLERGNM.DAT";
constexpr const char* kAllergenFile = "ALLERGEN.DAT";
constexpr size_t kAllergenMax = 40;   // allergens a list holds
constexpr size_t kAllergenName = 24;  // bytes kept of a name
constexpr size_t kAllergenLine = 400;

// Allergens by their positions in the list: bit k is the k-th.
using AllergenSet = uint64_t;
static_assert(kAllergenMax <= 64);

constexpr AllergenSet allergen_bit(size_t position) { return AllergenSet{1} << position; }

struct Allergen {
  std::string name;  // empty for a line that names none the list can use
  bool mandatory = false;
};

struct AllergenNames {
  std::vector<Allergen> list;  // by position, at most kAllergenMax
  std::vector<int> bad_lines;  // 1-based: a name twice, an unknown mark, beyond the last
  int position(std::string_view name) const;  // -1 for a name the list does not have
};

// The words of a table's line before its comment (';'): blanks, tabs, wide blanks, "・",
// control codes and half characters part them.
std::vector<std::string> table_words(std::string_view line);

// The list of the food labelling standard: 特定原材料 first, then those that follow them.
AllergenNames allergen_default();
// Every line that is neither blank nor a comment takes the next position, even one that is
// wrong, so that the positions after it stay where they were.
AllergenNames read_allergen_names(pc::File& f);
std::string allergen_names_text(const AllergenNames& names);

// The names of a set's allergens, mandatory ones first, each kind in the list's order.
std::vector<std::string> allergen_words(const AllergenNames& names, AllergenSet set);
// The same joined by "・"; empty for none.
std::string allergen_line(const AllergenNames& names, AllergenSet set);

struct FoodAllergens {
  AllergenSet set = 0;
  bool inferred = false;  // the importer's guess; a person's line is never replaced by one
};

struct AllergenTable {
  std::map<int, FoodAllergens> foods;  // by food number
  std::vector<int> bad_lines;  // 1-based: no food number, a food twice, a name the list has not
  AllergenSet of(int food) const;
};

// A line is a food number, 推定 when the importer inferred it (確認 or nothing when a person
// set it), the allergens separated by blanks or "・", and the food's name after ';'.
AllergenTable read_allergen_table(pc::File& f, const AllergenNames& names);
// The file's bytes by food number; an inferred line without allergens is left out, a
// person's is kept: it says the food holds none.
std::string allergen_table_text(const AllergenTable& table, const AllergenNames& names,
                                const std::function<std::string(int)>& food_name);

// What foods hold together: a dish's allergens are its foods', a plan's its rows'. A
// number of no food (a dish's header row) adds none.
AllergenSet allergens_of(const AllergenTable& table, const std::vector<int>& foods);
// "アレルゲン:" and a set's names as allergen_line gives them, wrapped between names so that
// no line runs past width bytes where a name fits, the further lines indented under the
// first name; no lines for an empty set.
std::vector<std::string> allergen_label_lines(const AllergenNames& names, AllergenSet set, size_t width);

// The data directory's list, or the default list when it has none.
AllergenNames load_allergen_names();
// The data directory's table; empty when it has none.
AllergenTable load_allergen_table(const AllergenNames& names);
// A text file of the data directory written whole: a temporary beside it renamed over it.
bool replace_data_text(const std::string& path, const std::string& text);
