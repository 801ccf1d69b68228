// Builds the demo data directory from the readable UTF-8 sources in demo/: the real
// Shift-JIS, CR LF and little-endian files the programs read, written with the
// programs' own writers where they have one. A file that already exists is left
// alone, so what a user changed in the demo kitchen stays. With --old it writes the
// older release's files from demo/old instead, for the conversion.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/batchhost.h"
#include "common/allergy.h"
#include "common/env.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "source.h"
#include "seibunhyo/jikkou.h"
#include "seibunhyo/torikomi.h"
#include "zorvut/kijun.h"

namespace {

// The ministry's workbook as the project ships it, beside the demo's sources.
const std::string kOfficialTable = "20201225-mxt_kagsei-mext_01110_012.xlsx";

void finish(pc::File& f, const std::string& name) {
  if (!f.close()) fail("cannot write " + name);
}

// A name table line: the columns joined by single blanks.
void write_name_table(const std::string& name, const std::vector<Row>& rows, size_t columns, const char* source) {
  if (pc::file_exists(name)) return;
  pc::File f;
  if (!f.open(name, "w")) finish(f, name);
  for (const Row& row : rows) {
    need_columns(row, columns, source);
    std::string line = row[0];
    for (size_t c = 1; c < columns; ++c) line += " " + row[c];
    f.printf("%s\n", line.c_str());
  }
  finish(f, name);
}

// foods.tsv: the name, the 食品番号 of the official table ("-" for none), the 25 values,
// the waste rate and the food group.
constexpr size_t kBango = 1;
constexpr size_t kValues = 2;

// FNAME40.DAT and FTABLE25.DAT belong together: both are written, or neither. False when
// they were there already.
bool write_foods(const std::string& dir, const std::vector<Row>& foods) {
  const std::string names = dir + "FNAME40.DAT";
  const std::string table = dir + "FTABLE25.DAT";
  if (pc::file_exists(names) || pc::file_exists(table)) return false;
  pc::File nf, tf;
  if (!nf.open(names, "w")) finish(nf, names);
  if (!tf.open(table, "wb")) finish(tf, table);
  for (const Row& row : foods) {
    need_columns(row, kValues + kEiyosoMax + 2, "foods.tsv");
    Element e;
    for (int i = 0; i < kEiyosoMax; ++i) e.element[i] = std::strtof(row[kValues + i].c_str(), nullptr);
    e.haiki = std::strtof(row[kValues + kEiyosoMax].c_str(), nullptr);
    e.gun = static_cast<int16_t>(std::atoi(row[kValues + 1 + kEiyosoMax].c_str()));
    nf.printf("%s\n", name40(row[0].c_str()).c_str());
    write_element(tf, e);
  }
  finish(nf, names);
  finish(tf, table);
  return true;
}

// The foods that name a 食品番号 are bound to the official table by hand, as a kitchen binds
// its own, and take its values, waste rates, marks and classification ratios through the
// importer: the demo's names stay. The others keep their values from foods.tsv.
void bind_official(const std::string& source, const std::vector<Row>& foods) {
  std::string lines;
  for (size_t i = 0; i < foods.size(); ++i) {
    if (foods[i][kBango] != "-") lines += std::to_string(i + 1) + " " + foods[i][kBango] + "\n";
  }
  pc::File f;
  if (!f.open(datapath("SEIBUN.DAT"), "w") || !f.puts(lines)) finish(f, "SEIBUN.DAT");
  finish(f, "SEIBUN.DAT");
  bool from_file = false;
  TableReader reader(wanted_identifiers(kitchen_map(from_file)));
  std::string error;
  if (!read_table(source + kOfficialTable, reader, error)) fail(kOfficialTable + (": " + pc::utf8_to_sjis(error)));
  ImportReport report;
  ImportOptions bound_only;
  bound_only.update_only = true;
  if (!import_foods(reader.foods(), bound_only, report)) fail(report.error);
  if (!report.missing.empty()) fail("foods.tsv: " + report.missing.front() + " is not in the official table");
}

// KURVEX.DAT (a day) and XGRAPH.DAT (a meal), as the standards screen saves them.
void write_standards(const std::string& dir, const std::vector<Row>& rows, const std::vector<Row>& nutrients) {
  if (rows.size() != kEiyosoMax) fail("standards.tsv must hold the 25 nutrients");
  for (size_t j = 0; j < rows.size(); ++j) {
    if (rows[j][0] != nutrients[j][0]) fail("standards.tsv: " + rows[j][0] + " is not nutrient " + std::to_string(j + 1));
  }
  const struct {
    const char* name;
    size_t column;
  } files[] = {{"KURVEX.DAT", 1}, {"XGRAPH.DAT", 2}};
  for (const auto& file : files) {
    const std::string path = dir + file.name;
    if (pc::file_exists(path)) continue;
    float values[kEiyosoMax];
    for (size_t j = 0; j < rows.size(); ++j) {
      need_columns(rows[j], 3, "standards.tsv");
      values[j] = std::strtof(rows[j][file.column].c_str(), nullptr);
    }
    if (!save_kijun(path, values)) fail("cannot write " + path);
  }
}

// EDITOR.DAT as ｴﾃﾞｨﾀ設定 saves SE3: without it the utility program says the file is
// missing before each table it opens.
void write_editor(const std::string& dir) {
  const std::string path = dir + "EDITOR.DAT";
  if (pc::file_exists(path)) return;
  pc::File f;
  if (!f.open(path, "w")) finish(f, path);
  f.puts("SE3\n");
  finish(f, path);
}

// ALLERGY.DAT, the diners who must avoid allergens: personal data, made without access for
// others as the utility program makes it.
void write_diners(const std::string& dir, const std::vector<Row>& rows) {
  const std::string path = dir + kAllergyFile;
  if (pc::file_exists(path)) return;
  std::string text = diners_template();
  for (const Row& row : rows) {
    need_columns(row, 4, "allergy.tsv");
    text += row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\r\n";
  }
  if (!pc::dos_create_private(path, text)) fail("cannot write " + path);
}

FoodNumbers numbered(const std::vector<Row>& foods) {
  FoodNumbers numbers;
  for (size_t i = 0; i < foods.size(); ++i) numbers.emplace(foods[i][0], static_cast<int>(i) + 1);
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  const bool old = argc == 4 && std::string(argv[1]) == "--old";
  if (argc != 3 && !old) {
    std::fprintf(stderr, "usage: mkdemo [--old] <demo source dir> <data dir>\n");
    return 2;
  }
  pc::BatchHost host;
  pc::boot(host);
  const std::string source = std::string(argv[argc - 2]) + "/";
  const std::string dir = pc::utf8_to_sjis(argv[argc - 1]) + "\\";
  pc::dos_mkdir(dir.substr(0, dir.size() - 1));
  ev.set_fpath(dir);
  if (old) {
    write_old(source);
    return 0;
  }
  const std::vector<Row> nutrients = read_tsv(source + "nutrients.tsv");
  write_name_table(dir + "MNAME.DAT", nutrients, 5, "nutrients.tsv");
  write_name_table(dir + "BUNRNAME.DAT", read_tsv(source + "bunrui.tsv"), 3, "bunrui.tsv");
  const std::vector<Row> foods = read_tsv(source + "foods.tsv");
  if (write_foods(dir, foods)) bind_official(source, foods);
  write_name_table(dir + "内訳.dat", read_tsv(source + "uchiwake.tsv"), 2, "uchiwake.tsv");
  write_shops(source);
  write_orders(source, numbered(foods));
  write_dishes(source, numbered(foods));
  write_plans(source);
  write_standards(dir, read_tsv(source + "standards.tsv"), nutrients);
  write_editor(dir);
  write_diners(dir, read_tsv(source + "allergy.tsv"));
  return 0;
}
