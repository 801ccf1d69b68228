// ALLERGNM.DAT, the allergens a kitchen names: whatever the file holds, the list stays
// within its 40, no name runs past its room or holds a separator or a control code, and the
// file written of it reads back the same.
#include <cstdlib>

#include "common/allergen.h"
#include "fuzz/harness.h"

namespace {

bool fits(const std::string& name) {
  if (name.size() > kAllergenName || name == "-") return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x21 || c == ';') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const AllergenNames names = read_allergen_names(f);
    if (names.list.size() > kAllergenMax) std::abort();
    for (const Allergen& a : names.list) {
      if (!a.name.empty() && !fits(a.name)) std::abort();
    }
    const std::string text = allergen_names_text(names);
    pc::File again = fuzz::memory_file(text, "r");
    const AllergenNames back = read_allergen_names(again);
    if (back.list.size() != names.list.size() || !back.bad_lines.empty()) std::abort();
    for (size_t k = 0; k < names.list.size(); ++k) {
      if (back.list[k].name != names.list[k].name || back.list[k].mandatory != names.list[k].mandatory) std::abort();
    }
  });
  return 0;
}
