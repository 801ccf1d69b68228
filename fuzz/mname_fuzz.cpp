// MNAME.DAT as the nutrient name table of the reports.
#include "common/eiyoso.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    initsketa(f);
  });
  return 0;
}
