// FTABLE25.DAT: food records by number, as rows of the food input table.
#include "common/shokuhin.h"
#include "fuzz/harness.h"
#include "zorv/datax.h"

namespace {

// The food input table with the 25 nutrients, the waste rate and the group.
Datax& food_table() {
  static Datax table = [] {
    std::string names;
    for (int i = 1; i <= 25; ++i) names += "N" + std::to_string(i) + " 6.1 " + std::to_string(i) + " Y 100\r\n";
    names += "W 5.1 26 Y 100\r\nG 5.0 27 Y 100\r\n";
    Datax t(0, 999999.0f);
    fuzz::run([&] {
      pc::File rows = fuzz::memory_file(names, "r");
      t.initkname(rows, "MNAME.DAT");
    });
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  Datax& table = food_table();
  fuzz::run([&] {
    const int last = static_cast<int>(size / kElementSize);
    for (const int n : {1, 2, last, last + 1}) {
      pc::File f = fuzz::memory_file(input, "rb");
      read_element_at(f, n);
      table.initatai();
    }
  });
  return 0;
}
