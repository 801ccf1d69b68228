// ALLERGEN.DAT, the allergens each food holds: whatever the file holds, every food is one
// the food table can have and holds only allergens the list names, and the file written of
// it reads back the same.
#include <cstdlib>

#include "common/allergen.h"
#include "common/shokuhin.h"
#include "fuzz/allergen_names.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    static const AllergenNames names = fuzz::sjis_allergen_names();
    const AllergenSet all = allergen_bit(names.list.size()) - 1;
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const AllergenTable table = read_allergen_table(f, names);
    for (const auto& [food, entry] : table.foods) {
      if (food < 1 || food > kShokuhinMax || (entry.set & ~all) != 0) std::abort();
    }
    const std::string text = allergen_table_text(table, names, [](int food) { return std::to_string(food) + ";\n"; });
    pc::File again = fuzz::memory_file(text, "r");
    const AllergenTable back = read_allergen_table(again, names);
    if (!back.bad_lines.empty()) std::abort();
    for (const auto& [food, entry] : table.foods) {
      const bool written = !entry.inferred || entry.set != 0;
      if (written != back.foods.contains(food)) std::abort();
      if (written && (back.of(food) != entry.set || back.foods.at(food).inferred != entry.inferred)) std::abort();
    }
    if (back.foods.size() > table.foods.size()) std::abort();
  });
  return 0;
}
