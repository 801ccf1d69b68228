// ALLERGY.DAT, the diners who must avoid allergens: whatever the file holds, every diner
// has a name and category within their room and avoids only allergens the list names, and
// the file written of them reads back the same.
#include <cstdlib>

#include "common/allergy.h"
#include "fuzz/allergen_names.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    static const AllergenNames names = fuzz::sjis_allergen_names();
    const AllergenSet all = allergen_bit(names.list.size()) - 1;
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const Diners diners = read_diners(f, names);
    for (const Diner& d : diners.list) {
      if (d.name.empty() || d.name.size() > kDinerName || d.category.size() > kAllergenName) std::abort();
      if ((d.avoids & ~all) != 0) std::abort();
    }
    const std::string text = diners_text(diners, names);
    pc::File again = fuzz::memory_file(text, "r");
    const Diners back = read_diners(again, names);
    if (!back.bad_lines.empty() || back.list.size() != diners.list.size()) std::abort();
    for (size_t k = 0; k < back.list.size(); ++k) {
      const Diner& a = back.list[k];
      const Diner& b = diners.list[k];
      if (a.name != b.name || a.category != b.category || a.avoids != b.avoids || a.serving != b.serving) std::abort();
    }
  });
  return 0;
}
