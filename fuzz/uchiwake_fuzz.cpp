// 内訳.dat: the diner categories' names and conversion factors, and the servings made
// of them.
#include "common/uchiwake.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    float factors[kUchiwakeMax] = {};
    int umax = 0;
    ukansanload(f, factors, umax);
    const int16_t counts[kUchiwakeMax] = {10, 20, 30, 40, 50, 60};
    ninzu_of(counts, factors, umax);
    pc::File again = fuzz::memory_file(fuzz::bytes(data, size), "r");
    uchiwake_names(again);
  });
  return 0;
}
