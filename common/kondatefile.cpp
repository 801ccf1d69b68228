#include "kondatefile.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bairitu.h"
#include "platform/sjis.h"
#include "textline.h"
#include "uchiwake.h"

namespace {

constexpr size_t kLineLimit = 79;
constexpr char kCtrlZ = 0x1A;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number as atof reads it. The plain forms the plans are written in ("-12.345678",
// "1e5") go through from_chars, which rounds as strtod does; strtod keeps whatever else it
// reads: leading blanks, "+", hexadecimal, inf and nan, another locale's decimal point.
double atof_value(std::string_view text, bool point_is_dot) {
  const size_t first = text.starts_with('-') ? 1 : 0;
  const bool plain = point_is_dot && text.size() > first && is_digit(text[first]) &&
                     !(text.substr(first, 2) == "0x" || text.substr(first, 2) == "0X");
  double value = 0;
  if (plain && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return value;
  return std::atof(std::string(text).c_str());
}

// One line's text as read_text_line leaves it, from the bytes before its LF: cut at the
// first CR and held within the line limit.
float sum_of(std::string& line, bool point_is_dot) {
  line.resize(std::min(line.find('\r'), line.size()));
  if (line.size() > kLineLimit) line.resize(pc::sjis_fit(line, kLineLimit));
  return file_float(atof_value(line, point_is_dot));
}

}  // namespace

// The file is taken in blocks and cut into lines here, alike in text and binary mode: a
// text mode read gives CR LF as LF and stops at Ctrl-Z, and a CR ends a line's text anyway.
void read_cmr(pc::File& f, float* sums) {
  const bool point_is_dot = std::strcmp(std::localeconv()->decimal_point, ".") == 0;
  std::string line;
  int j = 0;
  char block[512];
  bool ended = false;
  for (size_t n; j < kEiyosoMax && !ended && (n = f.read(block, sizeof block)) > 0;) {
    if (const void* stop = std::memchr(block, kCtrlZ, n)) {
      n = static_cast<size_t>(static_cast<const char*>(stop) - block);
      ended = true;
    }
    for (const char* at = block; j < kEiyosoMax && at < block + n;) {
      const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(block + n - at)));
      const char* end = lf ? lf : block + n;
      const size_t room = kLineLimit + 1 - line.size();  // the rest of a longer line is skipped
      line.append(at, std::min(static_cast<size_t>(end - at), room));
      at = end;
      if (!lf) break;
      sums[j++] = sum_of(line, point_is_dot);
      line.clear();
      ++at;
    }
  }
  if (j < kEiyosoMax) sums[j++] = sum_of(line, point_is_dot);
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
  std::string line;
  int beyond = 0;
  for (int j = 0; j < kUchiwakeMax; ++j) {
    const int count = read_text_line(f, line, kLineLimit) ? text_int(line) : 0;
    const bool fits = count >= INT16_MIN && count <= INT16_MAX;
    if (!fits && beyond == 0) beyond = j + 1;
    counts[j] = static_cast<int16_t>(fits ? count : 0);
  }
  return beyond;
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
