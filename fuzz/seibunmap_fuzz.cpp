// SEIBUN.MAP, the component identifier of each nutrient: whatever the file holds, an
// identifier read is one (capitals, digits, _ and -), and the file written of them reads
// back the same.
#include <cstdlib>

#include "common/seibunmap.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const SeibunMap map = read_seibun_map(f);
    for (const std::string& id : map) {
      for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) std::abort();
      }
    }
    const std::string text = seibun_map_text(map, {});
    pc::File again = fuzz::memory_file(text, "r");
    if (read_seibun_map(again) != map) std::abort();
  });
  return 0;
}
