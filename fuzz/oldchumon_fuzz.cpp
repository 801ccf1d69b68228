// MISE.DAT, TANKA.DAT and TANI.DAT of the older release (one input cut at its 0xFF
// bytes) as the order records the conversion makes of them.
#include <algorithm>

#include "fuzz/harness.h"
#include "zorv/henkan.h"

namespace {

// No file holds more lines than this.
size_t most_lines(const std::vector<std::string_view>& files) {
  size_t lines = 0;
  for (const std::string_view file : files) {
    lines = std::max<size_t>(lines, static_cast<size_t>(std::count(file.begin(), file.end(), '\n')) + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 3);
  fuzz::run([&] {
    pc::File mise = fuzz::memory_file(files[0], "r");
    pc::File tanka = fuzz::memory_file(files[1], "r");
    pc::File tani = fuzz::memory_file(files[2], "r");
    const size_t lines = most_lines(files);
    for (size_t i = 0; i < std::min<size_t>(lines, kChumonRecords); ++i) {
      const Chu c = read_old_chu(mise, tanka, tani);
      if (c.keta[4] != '\0' || c.tani[4] != '\0') std::abort();  // 4 bytes at most
    }
    if (lines > kChumonRecords) return;
    uint8_t bytes[kChuSize];
    pack_chu(read_old_chu(mise, tanka, tani), bytes);  // behind every line: an empty record
    if (std::count(bytes, bytes + kChuSize, 0) != kChuSize) std::abort();
  });
  return 0;
}
