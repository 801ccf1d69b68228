/*
 * Reads quantity lines from a path, an open file or a TextFileLines into a slice of the caller's
 * table. The three loadsbairitu overloads differ only in where a line comes from: the two that
 * hold a source wrap it in a next_line lambda, and load_quantities does the rest.
 */
#include "bairitu.h"

#include <string>
#include <vector>

#include "menu.h"
#include "platform/machine.h"
#include "textline.h"

namespace {

constexpr size_t kLineLimit = 79;

// Values are gathered apart and copied only after the last line has been read, so a refused file
// leaves bairitu, start and max untouched. With start 2 and capacity 4, two lines fit and a third
// returns TooLong.
template <class NextLine>
Loaded load_quantities(NextLine next_line, const char* fname, float* bairitu, int& max, int& start, int capacity) {
  std::vector<float> values;
  std::string line;
  while (next_line(line)) {
    if (start + static_cast<int>(values.size()) >= capacity) {
      report_too_long(fname, capacity);
      return Loaded::TooLong;
    }
    // A line of 0.85 is stored as 85 grams.
    values.push_back(file_float(text_double(line) * 100));
  }
  for (const float v : values) bairitu[start++] = v;
  max = start;
  return Loaded::Ok;
}

}  // namespace

void report_too_long(const char* path, int limit) {
  pc::con_printf("%sは%d行までです", path, limit);
  pc::sleep_seconds(2);
}

void report_missing_bai(const char* fname) {
  locate(40, 0, 0);
  pc::con_printf("%sはありません.\n", fname);
  pc::sleep_seconds(2);
}

Loaded loadsbairitu(const char* fname, float* bairitu, int& max, int& start, int capacity) {
  pc::File f;
  if (!f.open(fname, "r")) {
    report_missing_bai(fname);
    return Loaded::Missing;
  }
  return loadsbairitu(f, fname, bairitu, max, start, capacity);
}

Loaded loadsbairitu(pc::File& f, const char* fname, float* bairitu, int& max, int& start, int capacity) {
  const auto next_line = [&f](std::string& line) { return read_text_line(f, line, kLineLimit); };
  return load_quantities(next_line, fname, bairitu, max, start, capacity);
}

Loaded loadsbairitu(TextFileLines& lines, const char* fname, float* bairitu, int& max, int& start, int capacity) {
  const auto next_line = [&lines](std::string& line) { return lines.next(line, kLineLimit); };
  return load_quantities(next_line, fname, bairitu, max, start, capacity);
}
