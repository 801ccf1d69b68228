// The order-sheet creation's reading of a plan: .NIN, .BAI and .KDT cut from one input at
// its 0xFF bytes, the repeated foods merged, and the order lines of each shop made with a
// CHUMON.DAT that gives food n the first shop n mod 53 - 1 (some outside 1 to 50). Rows
// and numbers stay in step, no food is on two rows after merging, and no line is made
// for a row without a food or a food without a shop.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/env.h"
#include "fuzz/harness.h"
#include "zorvut/chumonsakusei.h"

namespace {

constexpr int kFoods = 9999;  // every number four digits can hold

const std::string& data_folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/vaxel-chumonsakusei-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    std::string bytes;
    for (int n = 1; n <= kFoods; ++n) {
      Chu c;
      c.misebango[0] = static_cast<int16_t>(n % 53 - 1);
      uint8_t b[kChuSize];
      pack_chu(c, b);
      bytes.append(reinterpret_cast<const char*>(b), kChuSize);
    }
    std::ofstream(std::string(tmpl) + "/CHUMON.DAT", std::ios::binary) << bytes;
    return std::string(tmpl) + "/";
  }();
  return folder;
}

void check_rows(const Kondatechu& k) {
  if (k.shokuhinbango.size() != k.shokuhinbairitu.size()) std::abort();
  if (k.shokuhinbango.size() > static_cast<size_t>(kChumonRowsMax)) std::abort();
  std::set<int> foods;
  for (const int n : k.shokuhinbango) {
    if (n > 0 && !foods.insert(n).second) std::abort();
  }
}

void check_lines(const std::array<std::vector<Chumon>, kMiseMax>& lines, const Kondatechu& k) {
  std::set<int> foods;
  for (size_t s = 0; s < lines.size(); ++s) {
    for (const Chumon& c : lines[s]) {
      if (c.sban <= 0 || c.sban % 53 - 1 != static_cast<int>(s) + 1) std::abort();
      if (c.ahb != 'B' || c.md != 512 || c.oninz != k.oninz) std::abort();
      if (!foods.insert(c.sban).second) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    ev.set_fpath(data_folder());
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 3);
    const float ukansan[6] = {1.0f, 0.5f, 0.65f, 1.0f, 1.0f, 1.0f};
    Kondatechu k;
    pc::File nin = fuzz::memory_file(files[0], "r");
    read_chumon_ninzu(nin, ukansan, k);
    pc::File bai = fuzz::memory_file(files[1], "r");
    if (!read_chumon_bairitu(bai, "KONDATE\\B1940512.BAI", k)) return;
    pc::File kdt = fuzz::memory_file(files[2], "r");
    read_chumon_bango(kdt, "KONDATE\\B1940512.KDT", k);
    chumon_merge(k);
    check_rows(k);
    static const ChumonTable shops = [] {
      ChumonTable t;
      t.load();
      return t;
    }();
    check_lines(chumon_lines("B1940512", k, shops), k);
  });
  return 0;
}
