// MNAME.DAT as the retention percentages of the "*" dishes.
#include "fuzz/harness.h"
#include "zorv/sonmo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    exsonmoload(f);
  });
  return 0;
}
