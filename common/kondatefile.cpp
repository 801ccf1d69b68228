#include "kondatefile.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bairitu.h"
#include "textline.h"
#include "uchiwake.h"

namespace {

constexpr size_t kLineLimit = 79;

float sum_of(const std::string& line) { return file_float(std::atof(line.c_str())); }

template <class NextLine>
int head_counts(NextLine next_line, int16_t* counts) {
  std::string line;
  int beyond = 0;
  for (int j = 0; j < kUchiwakeMax; ++j) {
    const int count = next_line(line) ? text_int(line) : 0;
    const bool fits = count >= INT16_MIN && count <= INT16_MAX;
    if (!fits && beyond == 0) beyond = j + 1;
    counts[j] = static_cast<int16_t>(fits ? count : 0);
  }
  return beyond;
}

}  // namespace

void read_cmr(pc::File& f, float* sums) {
  std::string line;
  for (int j = 0; j < kEiyosoMax; ++j) sums[j] = read_text_line(f, line, kLineLimit) ? sum_of(line) : 0.0f;
}

void read_kijun(pc::File& f, float* values) {
  std::string line;
  float last = 0;
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (read_text_line(f, line, kLineLimit)) last = static_cast<float>(std::atof(line.c_str()));
    values[j] = last;
  }
}

int read_nin(pc::File& f, int16_t* counts) {
  return head_counts([&f](std::string& line) { return read_text_line(f, line, kLineLimit); }, counts);
}

int read_nin(TextFileLines& lines, int16_t* counts) {
  return head_counts([&lines](std::string& line) { return lines.next(line, kLineLimit); }, counts);
}

bool read_kdt_rows(pc::File& f, const std::string& path, std::vector<KdtRow>& rows, size_t limit) {
  std::string line;
  while (read_text_line(f, line, kLineLimit)) {
    if (rows.size() == limit) {
      report_too_long(path.c_str(), static_cast<int>(limit));
      return false;
    }
    KdtRow row;
    row.number = text_int(std::string_view(line).substr(0, 4));
    if (row.number <= 0) row.text = line.substr(std::min<size_t>(4, line.size()));
    rows.push_back(std::move(row));
  }
  return true;
}
