// GYORETU.DAT: the print origin, and the start rows and columns it makes.
#include "common/insatu.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    int fgyo = 1, retu = 2;
    insatukaisi(f, fgyo, retu);
  });
  return 0;
}
