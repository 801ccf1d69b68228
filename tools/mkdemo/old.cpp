// The older release's files for the conversion, from demo/old/foods.tsv: the food table
// of 20 nutrients and its name file, and the three order files of one line per food.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "source.h"

namespace {

constexpr size_t kOldNutrients = 20;
constexpr size_t kColumns = 1 + kOldNutrients + 5;  // name, values, waste, group, shop, price, TANI.DAT

void finish(pc::File& f, const std::string& path) {
  if (!f.close()) fail("cannot write " + path);
}

bool any_exists(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (pc::file_exists(path)) return true;
  }
  return false;
}

// FTABLE.DAT and FOODNAME.DAT belong together: both are written, or neither.
void write_old_foods(const std::vector<Row>& foods) {
  const std::string table = datapath("FTABLE.DAT");
  const std::string names = datapath("FOODNAME.DAT");
  if (any_exists({table, names})) return;
  pc::File tf, nf;
  if (!tf.open(table, "wb")) finish(tf, table);
  if (!nf.open(names, "w")) finish(nf, names);
  for (const Row& row : foods) {
    Element_org e;
    for (size_t i = 0; i < kOldNutrients; ++i) e.element[i] = std::strtof(row[1 + i].c_str(), nullptr);
    e.haiki = std::strtof(row[1 + kOldNutrients].c_str(), nullptr);
    e.gun = static_cast<int16_t>(std::atoi(row[2 + kOldNutrients].c_str()));
    if (!write_element_org(tf, e)) finish(tf, table);
    nf.printf("%s\n", row[0].c_str());
  }
  finish(tf, table);
  finish(nf, names);
}

// MISE.DAT, TANKA.DAT and TANI.DAT: line k of each belongs to food k.
void write_old_orders(const std::vector<Row>& foods) {
  const char* files[] = {"MISE.DAT", "TANKA.DAT", "TANI.DAT"};
  std::vector<std::string> paths;
  for (const char* name : files) paths.push_back(datapath(name));
  if (any_exists(paths)) return;
  pc::File out[3];
  for (size_t k = 0; k < 3; ++k) {
    if (!out[k].open(paths[k], "w")) finish(out[k], paths[k]);
  }
  for (const Row& row : foods) {
    for (size_t k = 0; k < 3; ++k) out[k].printf("%s\n", row[3 + kOldNutrients + k].c_str());
  }
  for (size_t k = 0; k < 3; ++k) finish(out[k], paths[k]);
}

}  // namespace

void write_old(const std::string& source) {
  const std::vector<Row> foods = read_tsv(source + "foods.tsv");
  for (const Row& row : foods) need_columns(row, kColumns, "old/foods.tsv");
  write_old_foods(foods);
  write_old_orders(foods);
}
