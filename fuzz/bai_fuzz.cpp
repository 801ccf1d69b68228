// .BAI: the grams per serving of a dish or a plan, appended behind rows already there
// and into the larger tables of the one-day menu and the order sheets.
#include "common/bairitu.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    struct Table {
      int start;
      int capacity;
    };
    for (const Table t : {Table{0, 59}, Table{50, 59}, Table{0, 60}, Table{0, 400}}) {
      pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
      float values[400];
      int max = t.start;
      int start = t.start;
      loadsbairitu(f, "X.BAI", values, max, start, t.capacity);
    }
  });
  return 0;
}
