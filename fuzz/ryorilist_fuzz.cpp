// 料理一覧.DAT: the dish entries of a group, and the header rows made of them.
#include "fuzz/harness.h"
#include "zorv/ryori.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    Ryo r;
    if (r.ryoriload(f, "主菜\\料理一覧.DAT") != Loaded::Ok) return;
    for (int k = 0; k < ryoribangomax; ++k) header_text("主菜", ryoriname[k]);
  });
  return 0;
}
