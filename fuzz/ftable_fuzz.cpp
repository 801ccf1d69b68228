// FTABLE.DAT of the older release: its 86-byte records as records of the current table.
#include "fuzz/harness.h"
#include "zorv/henkan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "rb");
    Element e;
    size_t records = 0;
    while (read_ftable_org(f, e)) {
      for (int i = 20; i < kEiyosoMax; ++i) {
        if (e.element[i] != 0) std::abort();
      }
      ++records;
    }
    if (records != size / kElementOrgSize) std::abort();
  });
  return 0;
}
