/*
 * Turns the tab-separated UTF-8 sources into rows of Shift-JIS fields and checks them for the code
 * that writes the files. Every check ends in fail, which exits, so callers go on only with usable
 * rows and need no error path.
 */
#include "source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/batchhost.h"
#include "platform/sjis.h"

std::vector<Row> read_tsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + pc::utf8_to_sjis(path));
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row row;
    size_t start = 0;
    // Empty fields are kept, so columns hold their places: "a", two tabs and "b" give three
    // fields. The piece after the last tab is added below the loop.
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
  std::string message = "a line of ";
  message += source;
  fail(message + " has " + std::to_string(row.size()) + " columns, not " + std::to_string(n));
}

void fail(const std::string& sjis_message) {
  pc::BatchHost::show_screen();
  std::fprintf(stderr, "mkdemo: %s\n", pc::sjis_to_utf8(sjis_message).c_str());
  std::exit(1);
}

int food_number(const FoodNumbers& foods, const std::string& name, const char* source) {
  const auto found = foods.find(name);
  if (found != foods.end()) return found->second;
  std::string message = source;
  fail(message + " names " + name + ", which foods.tsv does not hold");
}
