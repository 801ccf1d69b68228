// MNAME.DAT as the reordering reads it: when column 3 is accepted, the lines it moves
// keep every byte of the file and then stand in order.
#include "fuzz/harness.h"
#include "zorv/henkan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(input, "rb");
    TextLines text;
    Junjo junjo;
    if (read_junjo(f, text, junjo) != 0) return;
    const std::string moved = narabikae_text(text, junjo);
    if (moved.size() != input.size()) std::abort();
    pc::File again = fuzz::memory_file(moved, "rb");
    if (read_junjo(again, text, junjo) != 0) std::abort();
    for (int k = 0; k < kMnameLines; ++k) {
      if (junjo[k] != k + 1) std::abort();
    }
  });
  return 0;
}
