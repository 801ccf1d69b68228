// BUNRNAME.DAT: the rows of the classification-ratio table, filled from a record.
#include "fuzz/harness.h"
#include "zorv/datax.h"
#include "zorv/shokuhin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File rows = fuzz::memory_file(fuzz::bytes(data, size), "r");
    pa = Bunruihi{};
    Datax table(0, 999999.0f);
    table.initkname(rows, "BUNRNAME.DAT");
    table.initatai_bunruihi();
  });
  return 0;
}
