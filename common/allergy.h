// ALLERGY.DAT: the diners who must avoid allergens. A Shift-JIS text table, lines ended by
// CR LF, ';' beginning a comment: one line a diner, their name or code, their diner
// category (a name of 内訳.dat), the allergens they avoid and how the kitchen serves them.
// It holds personal health data: it is made without any access for others and read only
// while others have none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "allergen.h"
#include "platform/dosfile.h"

constexpr const char* kAllergyFile = "ALLERGY.DAT";
constexpr size_t kDinerName = 20;  // bytes kept of a name or code

enum class Serving { Jokyo, Daitai, Bento };  // 除去, 代替, 弁当持参

struct Diner {
  std::string name;
  std::string category;
  AllergenSet avoids = 0;
  Serving serving = Serving::Jokyo;
};

struct Diners {
  std::vector<Diner> list;     // in the file's order
  std::vector<int> bad_lines;  // 1-based: fields missing, an unknown allergen or way of serving
};

const char* serving_name(Serving s);

// A line is the name, the category, the allergens (separated by blanks or "・") and the
// way of serving, separated by blanks or tabs. A line naming an allergen the list has not
// keeps the others, and is named.
Diners read_diners(pc::File& f, const AllergenNames& names);
std::string diners_text(const Diners& diners, const AllergenNames& names);
// The file's first text: comments that show a line.
std::string diners_template();

// The data directory's diners. False with the message (Shift-JIS) when others may use the
// file, which must then be mended first; a kitchen without the file has none.
bool load_diners(const AllergenNames& names, Diners& diners, std::string& error);
// What to say when others may use the file, and how to mend it.
std::string others_may_read_message();

// Whether a diner eats of a plan with these head counts of the categories (a line of
// 内訳.dat each): one of a category the plan serves nobody of eats none of it; one of a
// category the kitchen does not name might.
bool diner_eats(const Diner& d, const std::vector<std::string>& categories, const int16_t* counts, int umax);
