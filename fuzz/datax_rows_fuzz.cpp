// MNAME.DAT as the rows of the food input table (BUNRNAME.DAT has a target of its own).
#include "fuzz/harness.h"
#include "zorv/datax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    Datax table(0, 999999.0f);
    table.initkname(f, "MNAME.DAT");
    table.initatai_append();
  });
  return 0;
}
