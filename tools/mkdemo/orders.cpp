// The shops and the order master records, written as the utility program writes them.
#include <cstdlib>
#include <string>

#include "common/chumon.h"
#include "common/env.h"
#include "platform/dosfile.h"
#include "source.h"

namespace {

// Order columns: width of the format plus bytes of the unit.
constexpr int kOrderColumn = 7;

// Reads at most kMiseBango numbers from a comma list such as "3,12"; slots after the last number
// are left untouched, so the caller must clear the array first.
void parse_shops(const std::string& text, int* shops) {
  size_t start = 0;
  for (int k = 0; k < kMiseBango && start <= text.size(); ++k) {
    const size_t comma = text.find(',', start);
    // After the last comma find gives npos, and npos - start is still long enough for substr to
    // take the rest.
    shops[k] = std::atoi(text.substr(start, comma - start).c_str());
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void check_format(const std::string& keta, const std::string& tani, const std::string& food) {
  // atoi stops at the point, so the format "5.1" counts as width 5 and the two bytes of "kg" make
  // 7. The unit is already Shift-JIS here, so a kanji counts as two bytes.
  if (chumon_keta_ok(keta) && std::atoi(keta.c_str()) + static_cast<int>(tani.size()) == kOrderColumn) return;
  fail("orders.tsv: the format " + keta + " and unit " + tani + " of " + food + " do not fill 7 columns");
}

// CHUMON.DAT as the conversion creates it: 2501 empty records.
void create_empty_records(const std::string& path) {
  pc::File f;
  const uint8_t empty[kChuSize] = {};
  bool ok = f.open(path, "wb");
  for (int n = 0; ok && n < kChumonRecords; ++n) ok = f.write(empty, kChuSize) == kChuSize;
  // close stands first in the test so that it also runs after a failed write.
  if (!f.close() || !ok) fail("cannot write " + path);
}

}  // namespace

void write_shops(const std::string& source) {
  const std::string path = datapath("MISENAME.dat");
  if (pc::file_exists(path)) return;
  for (const Row& row : read_tsv(source + "shops.tsv")) {
    need_columns(row, 2, "shops.tsv");
    const int k = std::atoi(row[0].c_str());
    if (k < 1 || k > kMiseMax) fail("shops.tsv: no shop number " + row[0]);
    // The name is cut to kMiseName bytes at most, then padded with blanks to exactly that length.
    std::string name = row[1].substr(0, pc::sjis_fit(row[1], kMiseName));
    name.resize(kMiseName, ' ');
    misename[k - 1] = name;
  }
  // Shops that shops.tsv does not list get a blank name of full width.
  for (auto& name : misename) {
    if (name.empty()) name = std::string(kMiseName, ' ');
  }
  if (!misenamesave()) fail("cannot write " + path);
}

void write_orders(const std::string& source, const FoodNumbers& foods) {
  const std::string path = datapath("CHUMON.DAT");
  if (pc::file_exists(path)) return;
  // The empty records come before the order lines, so the file already has its full size when
  // chumondatasave stores one food's data.
  create_empty_records(path);
  for (const Row& row : read_tsv(source + "orders.tsv")) {
    need_columns(row, 8, "orders.tsv");
    const int n = food_number(foods, row[0], "orders.tsv");
    check_format(row[4], row[5], row[0]);
    int shops[kMiseBango] = {};
    parse_shops(row[1], shops);
    const float per_kg = std::strtof(row[3].c_str(), nullptr);
    if (!chumondatasave(shops, std::atoi(row[2].c_str()), per_kg, row[4], row[5], std::atoi(row[6].c_str()),
                        std::atoi(row[7].c_str()), n)) {
      fail("cannot write " + path);
    }
  }
}
