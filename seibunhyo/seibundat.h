// SEIBUN.DAT: the kitchen's foods bound to the official table. One Shift-JIS line a food,
// its fields separated by tabs: the food number, the 食品番号, the name the importer wrote
// (empty when the food keeps a name of the kitchen's own), the short name for menus, the
// whole official name, and the marks of the imported values. A line that begins with "#"
// is a note. A line typed by hand may hold only a food number and a 食品番号, separated by
// blanks or a tab: the next import binds that food of the kitchen's to the official one.
// Several foods of the kitchen may stand for one official food (スパゲッティ and マカロニ).
#pragma once

#include <string>
#include <vector>

#include "platform/dosfile.h"

// One mark a nutrient (25, in the order of MNAME.DAT), then the waste rate's: M measured,
// E estimated, Z zero, A assumed zero, T trace, N not measured, in lower case with a
// footnote; "-" for a nutrient without an identifier.
constexpr size_t kMarks = 26;

struct Binding {
  int food = 0;
  std::string bango;
  std::string written_name;
  std::string short_name;
  std::string official_name;
  std::string marks;
};

struct Bindings {
  std::vector<Binding> foods;  // in the file's order
  std::vector<int> bad_lines;  // 1-based: not a binding, or a food bound twice
};

Bindings read_seibun_dat(pc::File& f);
// The file's bytes, lines ended by CR LF: a note line naming the fields, then the bindings
// by food number.
std::string seibun_dat_text(std::vector<Binding> foods);
