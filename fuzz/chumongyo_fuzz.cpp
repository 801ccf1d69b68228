// An order-line file (0.CHU ... 49.CHU) as the order sheet reads it, with the food names,
// food table and order master records its lines are completed from, and the lines it
// makes for print.tmp. The input holds the four files cut at 0xFF bytes, the binary
// ones last: .CHU, FNAME40.DAT, CHUMON.DAT, FTABLE25.DAT.
#include <string>
#include <vector>

#include "common/shokuhin.h"
#include "fuzz/harness.h"
#include "zorvut/chumonhyo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 4);
  fuzz::run([&] {
    pc::File chu = fuzz::memory_file(files[0], "rb");
    pc::File names = fuzz::memory_file(files[1], "rb");
    pc::File master = fuzz::memory_file(files[2], "rb");
    pc::File table = fuzz::memory_file(files[3], "rb");
    const ChumonSources from{&names, shokuhin_count(static_cast<long>(files[1].size())), &table, &master};
    const int count = static_cast<int>(files[0].size() / kChumonSize) + 1;  // one more than it holds
    const int n = read_chumongyo(chu, count, from);
    std::string line, why;
    for (int i = 0; i < n; ++i) {
      chupdisp_gyo(i, line, why);
      chumon_kakaku(chumongyo[i]);
    }
  });
  return 0;
}
