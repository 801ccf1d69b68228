// SEIBUN.DAT, the kitchen's foods bound to the official table: whatever the file holds,
// every binding read is one the file's rules allow, and what is written of them reads
// back the same.
#include <algorithm>
#include <cstdlib>

#include "fuzz/harness.h"
#include "seibunhyo/seibundat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const Bindings read = read_seibun_dat(f);
    for (const Binding& b : read.foods) {
      if (b.food < 1 || b.food > 32767 || b.bango.size() != 5 || b.written_name.size() > 40) std::abort();
      if (!b.marks.empty() && b.marks.size() != kMarks) std::abort();
    }
    const std::string text = seibun_dat_text(read.foods);
    pc::File again = fuzz::memory_file(text, "r");
    const Bindings back = read_seibun_dat(again);
    if (back.foods.size() != read.foods.size() || !back.bad_lines.empty()) std::abort();
    std::vector<Binding> sorted = read.foods;
    std::sort(sorted.begin(), sorted.end(), [](const Binding& a, const Binding& b) { return a.food < b.food; });
    for (size_t i = 0; i < sorted.size(); ++i) {
      if (back.foods[i].food != sorted[i].food || back.foods[i].bango != sorted[i].bango ||
          back.foods[i].official_name != sorted[i].official_name) {
        std::abort();
      }
    }
  });
  return 0;
}
