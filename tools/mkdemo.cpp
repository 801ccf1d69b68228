// Builds the demo data directory from the readable UTF-8 sources in demo/: the real
// Shift-JIS, CR LF and little-endian files the programs read. A file that already
// exists is left alone, so what a user changed in the demo kitchen stays.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"

namespace {

using Row = std::vector<std::string>;

// The data lines of a tab-separated UTF-8 source, as Shift-JIS fields.
std::vector<Row> read_tsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "mkdemo: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row row;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      row.push_back(pc::utf8_to_sjis(line.substr(start, tab - start)));
    }
    row.push_back(pc::utf8_to_sjis(line.substr(start)));
    rows.push_back(row);
  }
  return rows;
}

void need_columns(const Row& row, size_t n, const char* source) {
  if (row.size() >= n) return;
  std::fprintf(stderr, "mkdemo: a line of %s has %zu columns, not %zu\n", source, row.size(), n);
  std::exit(1);
}

void finish(pc::File& f, const std::string& name) {
  if (f.close()) return;
  std::fprintf(stderr, "mkdemo: cannot write %s\n", name.c_str());
  std::exit(1);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdemo <demo source dir> <data dir>\n");
    return 2;
  }
  const std::string source = std::string(argv[1]) + "/";
  const std::string dir = pc::utf8_to_sjis(argv[2]) + "\\";
  pc::dos_mkdir(dir.substr(0, dir.size() - 1));
  write_name_table(dir + "MNAME.DAT", read_tsv(source + "nutrients.tsv"), 5, "nutrients.tsv");
  write_name_table(dir + "BUNRNAME.DAT", read_tsv(source + "bunrui.tsv"), 3, "bunrui.tsv");
  write_foods(dir, read_tsv(source + "foods.tsv"));
  return 0;
}
