// The one-day menu's reading of a plan (.CMR sums, .NIN head counts, .KDT rows) and of
// its own work files, from one input cut at its 0xFF bytes.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/kondatefile.h"
#include "fuzz/harness.h"
#include "zorv/ichinichi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 4);
    pc::File cmr = fuzz::memory_file(files[0], "r");
    float sums[kEiyosoMax];
    read_cmr(cmr, sums);
    for (const float v : sums) {
      if (!std::isfinite(v)) std::abort();
    }
    pc::File nin = fuzz::memory_file(files[1], "r");
    int16_t counts[6];
    read_nin(nin, counts);
    pc::File kdt = fuzz::memory_file(files[2], "r");
    std::vector<KdtRow> rows;
    if (read_kdt_rows(kdt, "KONDATE\\HG950215.KDT", rows, kDayRowsMax) && rows.size() > kDayRowsMax) std::abort();
    pc::File work = fuzz::memory_file(files[3], "rb");
    std::string cell;
    while (read_work_line(work, cell)) {
    }
  });
  return 0;
}
