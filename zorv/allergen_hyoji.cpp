/*
 * Works out allergens afresh from food numbers on every call, for the printed sheet and for the
 * warning about diners. The warning matches each diner's avoided allergens against those of the
 * foods, and say_concerned_diners shortens the result to fit the message box.
 */
#include "allergen_hyoji.h"

#include "common/allergen.h"
#include "common/allergy.h"
#include "common/message.h"
#include "common/uchiwake.h"
#include "ryori.h"

namespace {

constexpr size_t kBoxLines = 2;

std::vector<int> table_foods() {
  std::vector<int> foods;
  for (int i = 0; i < hyo.shokuhinbangomax; ++i) foods.push_back(hyo.shokuhinbango[i]);
  return foods;
}

}  // namespace

std::vector<std::string> sheet_allergen_lines(size_t width) {
  const AllergenNames names = load_allergen_names();
  return allergen_label_lines(names, allergens_of(load_allergen_table(names), table_foods()), width);
}

std::vector<std::string> concerned_diner_lines(const std::vector<int>& foods) {
  const AllergenNames names = load_allergen_names();
  Diners diners;
  std::string error;
  // The load error is returned as the only line, so the box shows it in place of diners.
  if (!load_diners(names, diners, error)) return {error};
  if (diners.list.empty()) return {};
  const AllergenSet plan = allergens_of(load_allergen_table(names), foods);
  const std::vector<std::string> categories = uchiwake_names();
  std::vector<std::string> lines;
  for (const Diner& d : diners.list) {
    const AllergenSet held = d.avoids & plan;
    // A diner counts only with a shared allergen and when diner_eats accepts the plan's category
    // counts.
    if (held == 0 || !diner_eats(d, categories, uchiwakesu, ukomokumax)) continue;
    lines.push_back(d.name + " " + d.category + " " + allergen_line(names, held) + " " + serving_name(d.serving));
  }
  return lines;
}

void say_concerned_diners() {
  std::vector<std::string> lines = concerned_diner_lines(table_foods());
  if (lines.empty()) return;
  if (lines.size() > kBoxLines) {
    // The last box line gives way to a count: of 5 diners the first stays and the second line says
    // 4 more.
    lines[kBoxLines - 1] = "…ほか" + std::to_string(lines.size() - (kBoxLines - 1)) + "名";
    lines.resize(kBoxLines);
  }
  say_in_box(lines[0], 2, lines.size() > 1 ? lines[1] : std::string());
}
