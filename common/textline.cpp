#include "textline.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/sjis.h"

namespace {

// The powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactTens = [] {
  std::array<double, 23> tens{};
  double ten = 1;
  for (double& t : tens) {
    t = ten;
    ten *= 10;
  }
  return tens;
}();

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// The digits make a whole number of at most 2^53, with at most 22 of them after the point:
// that number and the power of ten are exact, so one division rounds as strtod does.
std::optional<double> exact_decimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint64_t digits = 0;
  int count = 0;
  int after_point = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (++count > 19) return std::nullopt;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    if (point) ++after_point;
  }
  if (count == 0 || digits > (uint64_t{1} << 53) || after_point >= static_cast<int>(kExactTens.size())) {
    return std::nullopt;
  }
  // An exponent, or the x of a hexadecimal number.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'x' || text[i] == 'X')) return std::nullopt;
  const double value = static_cast<double>(digits) / kExactTens[static_cast<size_t>(after_point)];
  return negative ? -value : value;
}

// Only limit + 1 bytes of a line are kept: one byte past the limit tells whether the
// last byte within it begins a double-byte character.
bool read_text_line(pc::File& f, std::string& line, size_t limit) {
  line.clear();
  const size_t keep = limit + 1;
  char buf[256];
  bool any = false;
  for (size_t n; (n = f.get_piece(buf, sizeof buf)) > 0;) {
    any = true;
    const bool ended = buf[n - 1] == '\n';
    const size_t text = ended ? n - 1 : n;
    if (line.size() < keep) line.append(buf, std::min(text, keep - line.size()));
    if (ended) break;
  }
  // Pieces end at their LF, which is left out: a lone CR is all that can cut the line.
  const size_t end = line.find('\r');
  if (end != std::string::npos) line.resize(end);
  if (line.size() > limit) line.resize(pc::sjis_fit(line, limit));
  return any;
}

// The CR of a CR LF stands before the LF: the line is cut at its first CR, as at a lone one.
bool TextFileLines::next(std::string& line, size_t limit) {
  line.clear();
  if (at_ == end_ && !fill()) return false;
  const size_t keep = limit + 1;
  for (;;) {
    const std::string_view rest(block_.data() + at_, end_ - at_);
    const size_t lf = rest.find('\n');
    const std::string_view text = rest.substr(0, lf);
    if (line.size() < keep) line.append(text.substr(0, keep - line.size()));
    at_ += lf == std::string_view::npos ? rest.size() : lf + 1;
    if (lf != std::string_view::npos || !fill()) break;
  }
  const size_t cr = line.find('\r');
  if (cr != std::string::npos) line.resize(cr);
  if (line.size() > limit) line.resize(pc::sjis_fit(line, limit));
  return true;
}

bool TextFileLines::fill() {
  if (ended_) return false;
  at_ = 0;
  end_ = f_.read(block_.data(), block_.size());
  ended_ = end_ < block_.size();
  if (const void* stop = std::memchr(block_.data(), '\x1A', end_)) {
    end_ = static_cast<size_t>(static_cast<const char*>(stop) - block_.data());
    ended_ = true;
  }
  return end_ > 0;
}

int text_int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double text_double(const std::string& text) {
  if (const std::optional<double> plain = exact_decimal(text)) return *plain;
  return std::strtod(text.c_str(), nullptr);
}

float file_float(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(value);
}
