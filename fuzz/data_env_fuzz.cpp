// DATA.ENV: the prefix of its first line, and the host path of a data file behind it.
#include "common/env.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::InEmptyDirectory nothing_to_find;
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    ev = Env();
    ev.read_fpath(f);
    pc::host_path(datapath("KONDATE\\A1010101.KDT"));
  });
  return 0;
}
