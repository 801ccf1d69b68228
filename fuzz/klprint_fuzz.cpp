// print.tmp as the order sheet's printout reads it back: the title, the column names and
// the data lines cut into their columns, summed into the subtotals and the total. The
// first byte sets the print origin and the page length: long pages ask nothing, short
// ones end at the first page's question, which finds no key.
#include "fuzz/harness.h"
#include "zorvut/chumonhyo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  const int setting = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  const int gyo = (setting & 0x80) != 0 ? 1 + setting % 3 : 1 << 20;
  fuzz::run([&] {
    pc::File in = fuzz::memory_file(input.substr(input.empty() ? 0 : 1), "r");
    pc::File prn;
    if (!prn.open("/dev/null", "wb")) std::abort();
    klprint(in, prn, gyo, setting % 4, setting / 4 % 8 - 2);
  });
  return 0;
}
