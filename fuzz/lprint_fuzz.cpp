// print.tmp as lprint reads it: lines in pieces of 199 bytes, never half a character.
#include "common/insatu.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File in = fuzz::memory_file(fuzz::bytes(data, size), "r");
    pc::File printer;
    if (!printer.open("/dev/null", "wb")) std::abort();
    lprint(in, printer);
  });
  return 0;
}
