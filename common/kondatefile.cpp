#include "kondatefile.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bairitu.h"
#include "platform/sjis.h"
#include "textline.h"
#include "uchiwake.h"

namespace {

constexpr size_t kLineLimit = 79;
constexpr char kCtrlZ = 0x1A;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number as atof reads it. The forms the plans are written in ("-12.345678", "1e5") are
// read exactly or by from_chars, which round as strtod does; strtod keeps whatever else
// it reads: hexadecimal, inf and nan, another locale's decimal point.
double atof_value(std::string_view text, bool point_is_dot) {
  if (!point_is_dot) return std::atof(std::string(text).c_str());
  if (const std::optional<double> exact = exact_decimal(text)) return *exact;
  const size_t first = text.starts_with('-') ? 1 : 0;
  const bool plain = text.size() > first && is_digit(text[first]) &&
                     !(text.substr(first, 2) == "0x" || text.substr(first, 2) == "0X");
  double value = 0;
  if (plain && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
  return std::atof(std::string(text).c_str());
}

// One line's text as read_text_line leaves it, from the bytes before its LF: cut at the
// first CR and held within the line limit.
float sum_of(std::string_view line, bool point_is_dot) {
  line = line.substr(0, std::min(line.find('\r'), kLineLimit + 1));
  if (line.size() > kLineLimit) line = line.substr(0, pc::sjis_fit(line, kLineLimit));
  return file_float(atof_value(line, point_is_dot));
}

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

// The file is taken in blocks and cut into lines here, alike in text and binary mode: a
// text mode read gives CR LF as LF and stops at Ctrl-Z, and a CR ends a line's text anyway.
// A line is read where it stands in its block; one that runs on into the next block is
// carried over, its first bytes only.
void read_cmr(pc::File& f, float* sums) {
  const bool point_is_dot = std::strcmp(std::localeconv()->decimal_point, ".") == 0;
  std::string carried;
  int j = 0;
  char block[512];
  for (bool last = false; j < kEiyosoMax && !last;) {
    size_t n = f.read(block, sizeof block);
    last = n < sizeof block;
    if (const void* stop = std::memchr(block, kCtrlZ, n)) {
      n = static_cast<size_t>(static_cast<const char*>(stop) - block);
      last = true;
    }
    for (const char* at = block; j < kEiyosoMax && at < block + n;) {
      const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(block + n - at)));
      const std::string_view piece(at, static_cast<size_t>((lf ? lf : block + n) - at));
      const size_t room = kLineLimit + 1 - carried.size();
      if (!lf || !carried.empty()) carried.append(piece.substr(0, room));
      if (!lf) break;
      sums[j++] = sum_of(carried.empty() ? piece : std::string_view(carried), point_is_dot);
      carried.clear();
      at = lf + 1;
    }
  }
  if (j < kEiyosoMax) sums[j++] = sum_of(carried, point_is_dot);
  std::fill(sums + j, sums + kEiyosoMax, 0.0f);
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
