// A menu plan's .KDT, .BAI and .NIN (the input's three parts), loaded together into the
// working table and summed.
#include "common/uchiwake.h"
#include "fuzz/harness.h"
#include "zorv/ryori.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 3);
    pc::File kdt = fuzz::memory_file(files[0], "rb");
    pc::File bai = fuzz::memory_file(files[1], "rb");
    pc::File nin = fuzz::memory_file(files[2], "rb");
    kondatename = "HA950215";
    Ryo r;
    if (r.load_kondate(kdt, bai, nin) != Loaded::Ok) return;
    r.total();
    ninzu_of(uchiwakesu, uchiwakekansan, kUchiwakeMax);
  });
  return 0;
}
