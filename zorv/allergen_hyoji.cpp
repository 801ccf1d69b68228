#include "allergen_hyoji.h"

#include "common/allergen.h"
#include "ryori.h"

std::vector<std::string> sheet_allergen_lines(size_t width) {
  std::vector<int> foods;
  for (int i = 0; i < hyo.shokuhinbangomax; ++i) foods.push_back(hyo.shokuhinbango[i]);
  const AllergenNames names = load_allergen_names();
  return allergen_label_lines(names, allergens_of(load_allergen_table(names), foods), width);
}
