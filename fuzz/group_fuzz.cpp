// 環境設定.DAT: the count of dish groups and their names, which become directories.
#include "fuzz/harness.h"
#include "zorv/ryori.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    Ryo r;
    if (r.initgroup(f, "環境設定.DAT") != Loaded::Ok) return;
    for (int i = 0; i < groupmax; ++i) group_dir(i);
  });
  return 0;
}
