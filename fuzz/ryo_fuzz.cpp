// A dish's .RYO and .BAI (the input's two parts), loaded alone and behind the rows of a
// plan, with the losses of a "*" dish.
#include "fuzz/harness.h"
#include "zorv/ryori.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 2);
    ryoriname[0] = "1,ﾊﾝﾊﾞｰｸﾞ*";
    ryoribango = 1;
    for (const int rows_before : {0, 40}) {
      pc::File ryo = fuzz::memory_file(files[0], "r");
      pc::File bai = fuzz::memory_file(files[1], "r");
      hyo.shokuhinbangomax = static_cast<int16_t>(rows_before);
      Ryo r;
      if (r.initshokuhin(rows_before > 0 ? 1 : 0, ryo, bai) == kRyoriLoaded) r.total();
    }
  });
  return 0;
}
