// The averages' reading of MNAME.DAT and of three .CMR files, cut from one input at its
// 0xFF bytes, and the report lines made from them: a monthly line's name stands in exactly
// 10 bytes and a blank, and no line holds a NUL or lacks its line end.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/eiyoso.h"
#include "common/kondatefile.h"
#include "fuzz/harness.h"
#include "zorvut/heikin.h"

namespace {

void check(const std::string& line) {
  if (line.empty() || line.back() != '\n' || line.find('\0') != std::string::npos) std::abort();
}

void fresh_names() {
  for (int i = 0; i < kMeishoMax; ++i) {
    kname[i].clear();
    sketa[i].clear();
    junjo[i].clear();
    hihyoji[i] = 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 1 + kShokuMax);
    fresh_names();
    pc::File names = fuzz::memory_file(files[0], "r");
    initsketa(names);
    for (int meal = 0; meal < kShokuMax; ++meal) {
      pc::File cmr = fuzz::memory_file(files[1 + meal], "r");
      read_cmr(cmr, element[meal]);
    }
    for (int k = 0; k < kEiyosoMax; ++k) elementheikin[k] = element[0][k] + element[1][k] + element[2][k];
    for (int k = 0; k < kEiyosoMax; ++k) {
      const std::string line = tukiheikin_gyo(k);
      check(line);
      if (line.size() < 12 || line[10] != ' ') std::abort();
    }
    check(elgyo());
    check(cmrgyo("HG950215 ", elementheikin));
    pc::File out;
    if (!out.open("/dev/null", "w")) std::abort();
    tukiheikin_write(2, out);
    elwrite(2, out);
  });
  return 0;
}
