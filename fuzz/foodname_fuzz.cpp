// FOODNAME.DAT of the older release: one 40-byte name a line, whatever the line holds.
#include "fuzz/harness.h"
#include "zorv/henkan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    FixedStr<41> name;
    while (read_foodname(f, name)) {
      if (name.size() != kNameBytes) std::abort();
    }
  });
  return 0;
}
