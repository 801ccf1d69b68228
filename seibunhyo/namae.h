// The kitchen's names for the foods of the official food composition table. The table's
// names run to 110 bytes; the kitchen's name file holds 40, and the editor and the printed
// sheets show the first 18.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A food of the official table: its 食品番号 ("01001") and its official name in
// Shift-JIS, words separated by full-width blanks.
struct OfficialFood {
  std::string bango;
  std::string name;
};

struct KitchenName {
  std::string name;        // at most 40 bytes of Shift-JIS, whole characters, no line end
  std::string short_name;  // for menus
  bool numbered = false;   // a number at the end was needed to tell it apart
};

// The names of the foods, in their order: each unique among them and different from every
// name in taken (names the kitchen's other foods already have, compared as stored: the
// 40-byte name without its trailing blanks). The same foods always give the same names.
std::vector<KitchenName> kitchen_names(const std::vector<OfficialFood>& foods, const std::set<std::string>& taken);

// The menu name of one official name.
std::string short_name(std::string_view official);

// How many of the names share their first n bytes with another name, as a field of n
// bytes shows them: cut on a character boundary, trailing blanks dropped.
int sharing_first_bytes(const std::vector<KitchenName>& names, size_t n);
