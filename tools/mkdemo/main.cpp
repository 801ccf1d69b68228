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
#include "common/env.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "source.h"
#include "zorvut/kijun.h"

namespace {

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

// FNAME40.DAT and FTABLE25.DAT belong together: both are written, or neither.
void write_foods(const std::string& dir, const std::vector<Row>& foods) {
  const std::string names = dir + "FNAME40.DAT";
  const std::string table = dir + "FTABLE25.DAT";
  if (pc::file_exists(names) || pc::file_exists(table)) return;
  pc::File nf, tf;
  if (!nf.open(names, "w")) finish(nf, names);
  if (!tf.open(table, "wb")) finish(tf, table);
  for (const Row& row : foods) {
    need_columns(row, 1 + kEiyosoMax + 2, "foods.tsv");
    Element e;
    for (int i = 0; i < kEiyosoMax; ++i) e.element[i] = std::strtof(row[1 + i].c_str(), nullptr);
    e.haiki = std::strtof(row[1 + kEiyosoMax].c_str(), nullptr);
    e.gun = static_cast<int16_t>(std::atoi(row[2 + kEiyosoMax].c_str()));
    nf.printf("%s\n", name40(row[0].c_str()).c_str());
    write_element(tf, e);
  }
  finish(nf, names);
  finish(tf, table);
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
  write_foods(dir, foods);
  write_name_table(dir + "内訳.dat", read_tsv(source + "uchiwake.tsv"), 2, "uchiwake.tsv");
  write_shops(source);
  write_orders(source, numbered(foods));
  write_dishes(source, numbered(foods));
  write_plans(source);
  write_standards(dir, read_tsv(source + "standards.tsv"), nutrients);
  write_editor(dir);
  return 0;
}
