// MISENAME.dat: the 50 shop names.
#include "common/chumon.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    // The names read are dropped: reading them through is all that is asked here.
    read_misename(f);
  });
  return 0;
}
