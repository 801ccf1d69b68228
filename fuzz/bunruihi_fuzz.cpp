// BUNRUIHI.DAT: classification-ratio records by number, as rows of their table.
#include "common/shokuhin.h"
#include "fuzz/harness.h"
#include "zorv/datax.h"
#include "zorv/shokuhin.h"

namespace {

// The ratio table with the six basic food groups.
Datax& ratio_table() {
  static Datax table = [] {
    const std::string names = "1 5.1 01\r\n2 5.1 02\r\n3 5.1 03\r\n4 5.1 04\r\n5 5.1 05\r\n6 5.1 06\r\n";
    Datax t(0, 999999.0f);
    fuzz::run([&] {
      pc::File rows = fuzz::memory_file(names, "r");
      t.initkname(rows, "BUNRNAME.DAT");
    });
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  Datax& table = ratio_table();
  fuzz::run([&] {
    const int last = static_cast<int>(size / kBunruihiSize);
    for (const int n : {1, last, last + 1}) {
      pc::File f = fuzz::memory_file(input, "rb");
      pa = read_bunruihi_at(f, n);
      table.initatai_bunruihi();
    }
  });
  return 0;
}
