// FNAME40.DAT: the count of foods, the search list and the name line of a number, from the
// file and from its bytes.
#include <cstdlib>

#include "common/shokuhin.h"
#include "fuzz/harness.h"
#include "zorv/kensaku.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  fuzz::run([&] {
    const int foods = shokuhin_count(static_cast<long>(size));
    // A piece of the file itself: it is found at least once, unless it crosses a line.
    pc::File f = fuzz::memory_file(input, "rb");
    kensaku_list(f, input.substr(size / 2, 2), foods);
    for (const int n : {1, foods / 2 + 1, foods + 1}) {
      FixedStr<43> name;
      read_name_line(f, name, n);
      // The bytes kept give the line the file gives.
      if (std::string_view(name_line_in(input, n)) != std::string_view(name)) std::abort();
    }
  });
  return 0;
}
