// CHUGYO.DAT: the lines per printed page of the order sheets.
#include "fuzz/harness.h"
#include "zorvut/chumonhyo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    if (read_chugyo(f) < 1) std::abort();
  });
  return 0;
}
