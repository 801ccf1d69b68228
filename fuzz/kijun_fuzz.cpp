// KURVEX.DAT and XGRAPH.DAT: the 25 nutrient standards of a day and of a meal, as the
// standards screen reads them.
#include "fuzz/harness.h"
#include "common/kondatefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    float values[25];
    read_kijun(f, values);
  });
  return 0;
}
