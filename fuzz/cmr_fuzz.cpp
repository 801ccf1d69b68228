// A nutrient file (a plan's .CMR, KURVEX.DAT, XGRAPH.DAT) as the reordering reads it:
// its lines moved are still 25, each line's bytes on its new line, and no other byte is
// lost or added (but the line end an empty last line needs).
#include <numeric>

#include "fuzz/harness.h"
#include "zorv/henkan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(input, "rb");
    std::string bytes;
    TextLines text;
    if (!read_eiyoso_lines(f, bytes, text)) return;
    if (bytes != input) std::abort();
    Junjo junjo;
    std::iota(junjo.begin(), junjo.end(), 1);
    for (int k = 0; k < kEiyosoMax; ++k) junjo[k] = (k + 7) % kEiyosoMax + 1;  // a turn by seven lines
    const std::string moved = narabikae_text(text, junjo);
    const bool end_added = moved.size() == input.size() + 2 && text.ends.back().empty();
    if (moved.size() != input.size() && !end_added) std::abort();
    pc::File again = fuzz::memory_file(moved, "rb");
    TextLines after;
    if (!read_eiyoso_lines(again, bytes, after)) std::abort();
    for (int k = 0; k < kEiyosoMax; ++k) {
      if (after.lines[junjo[k] - 1] != text.lines[k]) std::abort();
    }
  });
  return 0;
}
