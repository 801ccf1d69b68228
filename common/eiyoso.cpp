#include "eiyoso.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "env.h"
#include "platform/dosfile.h"
#include "textline.h"

FixedStr<43> kname[kMeishoMax];
FixedStr<10> sketa[kMeishoMax];
FixedStr<3> junjo[kMeishoMax];
int16_t hihyoji[kMeishoMax];

namespace {

constexpr size_t kWorkLine = 255;
constexpr size_t kLineLimit = 79;  // MNAME.DAT lines are read with 79 bytes

}  // namespace

// Walks from column to column by their blanks; the first character of a column is
// ordinary even when it is a blank, so a second blank makes an empty-looking column.
std::string_view midd(std::string_view xcomm, int x, int lim) {
  std::string_view line = xcomm.substr(0, std::min(xcomm.size(), kWorkLine));
  line = line.substr(0, std::min(line.find('\r'), line.find('\n')));
  if (x <= 1) return line.substr(0, line.find(' '));
  size_t start = 0;  // where the current column begins
  for (int column = 1; column < x; ++column) {
    const size_t blank = line.find(' ', column == 1 ? start : start + 1);
    if (blank == std::string_view::npos || blank + 1 == line.size()) return {};
    start = blank + 1;
  }
  const size_t end = std::min(line.find(' ', start + 1), line.size());
  return line.substr(start, std::min(end - start, static_cast<size_t>(std::max(lim, 0))));
}

void initsketa() {
  pc::File f;
  if (f.open(datapath("MNAME.DAT"), "r")) initsketa(f);
}

void initsketa(pc::File& f) {
  std::string line;
  for (int i = 0; read_text_line(f, line, kLineLimit); ++i) {
    if (i >= kMeishoMax) continue;
    kname[i] = midd(line, 1, 0);
    sketa[i] = midd(line, 2, 9);
    junjo[i] = midd(line, 3, 2);
    const std::string_view hide = midd(line, 4, 1);
    hihyoji[i] = hide.empty() ? 0 : static_cast<int16_t>(static_cast<signed char>(hide[0]));
  }
}

// Digits with at most one point, and at most two digits on each side: a wider field
// than the screen or the paper holds is a broken format text too.
bool format_digits_ok(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view width = text.substr(0, point);
  const std::string_view precision = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return part.size() <= 2 && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(width) && digits(precision);
}

// printf's flags may stand first; glibc's own flags "'" and "I" are not among them.
bool keta_ok(std::string_view keta) {
  const size_t digits = std::min(keta.find_first_not_of(" -+0#"), keta.size());
  return format_digits_ok(keta.substr(digits));
}

std::string keta_format(std::string_view keta, std::string_view before, std::string_view after) {
  std::string fmt(before);
  fmt += '%';
  if (keta_ok(keta)) fmt += keta;
  fmt += "lf";
  fmt += after;
  return fmt;
}

namespace {

int digits_value(std::string_view digits) {
  int v = 0;
  for (const char c : digits) v = v * 10 + (c - '0');
  return v;
}

constexpr int kExactDecimals = 9;
constexpr uint64_t kPowersOfTen[kExactDecimals + 1] = {1,         10,         100,         1000,       10000,
                                                        100000,    1000000,    10000000,    100000000,  1000000000};

// |value| * 10^decimals rounded to a whole number as printf rounds it: to the nearest, a
// tie to even. Exact, from the binary value; false where the result would not fit 64 bits.
bool scaled_digits(double value, int decimals, uint64_t& digits) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // |value| = mantissa / 2^shift
  if (shift <= 0 || decimals > kExactDecimals) return false;
  if (shift >= 100) {  // below 2^-47: not half of the last decimal
    digits = 0;
    return true;
  }
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
  Wide whole = scaled >> shift;
  const Wide rest = scaled - (whole << shift);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole > std::numeric_limits<uint64_t>::max()) return false;
  digits = static_cast<uint64_t>(whole);
  return true;
}

// The text of digits with its last `decimals` after a point, as "%.<decimals>f" shows it,
// written backwards to end; gives its first character.
const char* fixed_text(char* end, bool negative, uint64_t digits, int decimals) {
  char* p = end;
  const uint64_t unit = kPowersOfTen[decimals];
  uint64_t part = digits % unit;
  for (int k = 0; k < decimals; ++k, part /= 10) *--p = static_cast<char>('0' + part % 10);
  if (decimals > 0) *--p = '.';
  uint64_t whole = digits / unit;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--p = '-';
  return p;
}

}  // namespace

KetaText::KetaText(std::string_view keta) : format_(keta_format(keta)) {
  if (!keta_ok(keta)) {
    plain_ = true;
    return;
  }
  if (!keta.empty() && std::string_view(" -+0#").find(keta.front()) != std::string_view::npos) return;
  plain_ = true;
  const size_t point = keta.find('.');
  width_ = digits_value(keta.substr(0, point));
  if (point != std::string_view::npos) precision_ = digits_value(keta.substr(point + 1));
}

// The values a page shows go the exact integer way; std::to_chars with a precision gives
// printf's digits for the rest, its rounding of halves included.
void KetaText::append(std::string& out, double value) const {
  char text[512];
  if (!plain_ || !std::isfinite(value)) {
    const int n = std::snprintf(text, sizeof text, format_.c_str(), value);
    out.append(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
    return;
  }
  std::string_view shown;
  uint64_t digits = 0;
  if (scaled_digits(value, precision_, digits)) {
    char* const end = text + sizeof text;
    const char* first = fixed_text(end, std::signbit(value), digits, precision_);
    shown = std::string_view(first, static_cast<size_t>(end - first));
  } else {
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision_);
    shown = std::string_view(text, static_cast<size_t>(r.ptr - text));
  }
  if (std::cmp_less(shown.size(), width_)) out.append(static_cast<size_t>(width_) - shown.size(), ' ');
  out += shown;
}

// Rounds toward plus infinity in double precision; 10, 100, 1000, 10000 are exact
// single-precision factors, so every count gives the same result as the PC's table.
double kiriage(int sb, float src) {
  const int decimals = sb < 0 ? 0 : std::min(sb, 9);
  const double factor = std::pow(10.0, decimals);
  return std::ceil(static_cast<double>(src) * factor) / factor;
}

int shosubucal(const char* ket) {
  const char* point = std::strrchr(ket, '.');
  if (point == nullptr || point == ket) return 1;
  return std::atoi(point + 1);
}

double xkuriage(const char* xs, float cr) { return kiriage(*xs != '\0' ? shosubucal(xs) : 1, cr); }

int whole_or_zero(double v) {
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return static_cast<int>(v);
}

double kirisute(float src) { return std::floor(static_cast<double>(src)); }
