// CHUMON.DAT: order master records by food number, their texts and the quantities
// ordered and printed with them; the whole file read at once gives each record as the
// record read by itself does.
#include <cstdlib>
#include <cstring>

#include "common/chumon.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(input, "rb");
    const int last = static_cast<int>(size / kChuSize);
    pc::File whole = fuzz::memory_file(input, "rb");
    ChumonTable table;
    table.load(whole);
    for (const int n : {1, last, last + 1}) {
      read_chu_at(f, n);
      uint8_t alone[kChuSize], at_once[kChuSize];
      pack_chu(ch, alone);
      pack_chu(table.at(n), at_once);
      if (std::memcmp(alone, at_once, kChuSize) != 0) std::abort();
      const double suryo = chumon_suryo(50, 100, 107.5f, 10, ch);
      chumon_suryo_text(suryo, ch, "%7.1lf");
    }
  });
  return 0;
}
