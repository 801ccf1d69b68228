// The numeric field editors and the number formatting they show their values with.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/fixedstr.h"
#include "common/toolkit.h"
#include "platform/machine.h"

namespace {

constexpr int kShownCursor = 2;
constexpr int kCtrlL = 12;  // back to the value held at entry
constexpr int kCtrlY = 25;  // back to 0

bool is_control(int c) { return (c >= 0 && c < 0x20) || c == 0x7F; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Leaves Act.atr changed; the FieldGuard of the calling editor puts the old value back.
void show_at(int x, int y, const char* text, uint16_t atr) {
  Act.atr = atr;
  _locate(x, y);
  _putstr(text);
}

}  // namespace

// ---------------------------------------------------------------- integers

int __readint(int* out, int len, int x, int y, int code, int /*flags*/) {
  // Restores the key assignment, the attribute and the cursor on leaving, whichever key ends the
  // field.
  FieldGuard guard;
  cursor(kShownCursor);
  const uint16_t atr = guard.atr_for(code);
  long long value = 0;
  bool minus = false;
  bool digits = false;
  int c = 13;
  // Each key that is no control code uses up a stroke, even one that changes nothing. After len
  // strokes the field ends by itself and the last key is returned; with len below 1 nothing is
  // read and the result is 13.
  for (int stroke = 0; stroke < len; ++stroke) {
    _locate(x + len - 1, y);
    c = pc::keyboard().getch();
    if (is_control(c)) break;
    if (c == '-') {
      // Nothing is redrawn here: the minus appears with the next accepted digit.
      minus = true;
    } else if (is_digit(c) && value <= (INT_MAX - (c - '0')) / 10) {
      // The test above keeps the value within int: after 214748364 a 7 is taken and gives
      // 2147483647, while an 8 is ignored.
      value = value * 10 + (c - '0');
      digits = true;
      char text[96];
      std::snprintf(text, sizeof text, "%*lld", std::min(len, pc::kColumns), minus ? -value : value);
      show_at(x, y, text, atr);
    }
  }
  // Without a digit, as after Enter alone or a lone minus, the caller's value stays as it was.
  if (digits && out != nullptr) *out = static_cast<int>(minus ? -value : value);
  return c;
}

int readint(int* out, int len, int x, int y, int code) { return __readint(out, len, x, y, code, 0); }

// ---------------------------------------------------------------- reals

namespace {

// The field of a calculator-style real number: integer positions, then decimals.
class RealField {
 public:
  RealField(int width, int decimals, int x, int y, int commas, uint16_t atr)
      : width_(width), decimals_(std::max(decimals, 0)), x_(x), y_(y), commas_(commas), atr_(atr) {
    // The point takes a cell only when there are decimals: width 8 with 2 decimals leaves 5
    // integer positions.
    const int positions = width_ - decimals_ - (decimals_ > 0 ? 1 : 0);
    int digits = std::max(positions, 0);
    // Digits are given up until they fit together with their commas: 9 positions hold 7 digits, as
    // in 1,234,567, since 8 digits and 2 commas would need 10.
    if (commas_) {
      while (digits > 0 && digits + (digits - 1) / 3 > positions) --digits;
    }
    integer_positions_ = digits;
  }

  int integer_positions() const { return integer_positions_; }
  int decimals() const { return decimals_; }
  // Where the cursor waits: the last integer position, or the k-th decimal (from 1).
  int last_integer_column() const { return decimals_ > 0 ? x_ + width_ - decimals_ - 2 : x_ + width_ - 1; }
  // With x 10, width 8 and 2 decimals the field covers columns 10 to 17: the last integer digit
  // stands at 14, the point at 15, the decimals at 16 and 17.
  int decimal_column(int k) const { return x_ + width_ - decimals_ + k - 1; }
  int line() const { return y_; }

  // A negative zero shows its minus just left of the last integer position.
  void show(double magnitude, bool negative) const {
    char text[kFormBufSize];
    sprintd(text, negative && magnitude != 0 ? -magnitude : magnitude, width_, decimals_, commas_ ? 1 : 0);
    show_at(x_, y_, text, atr_);
    // sprintd drops the sign of a zero, so a minus typed before any other digit has to be drawn
    // separately.
    if (negative && magnitude == 0) show_at(last_integer_column() - 1, y_, "-", atr_);
  }

 private:
  int width_, decimals_, x_, y_, commas_;
  uint16_t atr_;
  int integer_positions_ = 0;
};

// What has been typed since the start or the last restart.
struct Entry {
  double whole = 0;
  // Kept whole and divided once in magnitude, so leading zeros count: "05" is 5 with 2 decimals
  // typed, which gives 0.05.
  double fraction_digits = 0;  // the decimals typed, as an integer
  int decimals_typed = 0;
  // Integer digits, and a leading minus, which takes a position as well.
  int positions_used = 0;
  bool negative = false;
  bool in_decimals = false;
  bool typed = false;  // a digit or the point
  int keys = 0;        // every key but the control codes

  double magnitude() const { return whole + fraction_digits / std::pow(10.0, decimals_typed); }
};

// Collects keys in an Entry and redraws the field after each digit. It ends on a control key, or
// by itself when the last position is filled, and returns the key that ended it. *p is written at
// the end, so the value held at entry remains available to Ctrl-L.
int read_real(double* p, int width, int decimals, int x, int y, int code, int commas) {
  FieldGuard guard;
  cursor(kShownCursor);
  const RealField field(width, decimals, x, y, commas, guard.atr_for(code));
  const double at_entry = p != nullptr ? *p : 0;
  Entry e;
  bool zero_on_exit = false;  // Ctrl-Y was the last restart
  int c = 13;
  for (;;) {
    // A full integer part moves on to the decimals without a point being typed, or ends the field
    // when there are none. This stands before the read because a field may have no integer
    // positions at all.
    if (!e.in_decimals && e.positions_used >= field.integer_positions()) {
      if (field.decimals() == 0) break;
      e.in_decimals = true;
    }
    if (e.in_decimals && e.decimals_typed >= field.decimals()) break;
    _locate(e.in_decimals ? field.decimal_column(e.decimals_typed + 1) : field.last_integer_column(), field.line());
    c = pc::keyboard().getch();
    if (c == kCtrlL || c == kCtrlY) {
      zero_on_exit = c == kCtrlY;
      field.show(zero_on_exit ? 0 : std::fabs(at_entry), !zero_on_exit && at_entry < 0);
      // Typing starts afresh, and a minus is accepted again as the first key. If nothing more is
      // typed, Ctrl-L leaves *p untouched, while Ctrl-Y makes it 0 through zero_on_exit.
      e = Entry{};
      continue;
    }
    if (is_control(c)) break;
    // Ignored keys count too: after a stray letter a minus is no longer taken until a restart.
    const bool first_key = e.keys++ == 0;
    if (is_digit(c)) {
      const int d = c - '0';
      if (e.in_decimals) {
        e.fraction_digits = e.fraction_digits * 10 + d;
        ++e.decimals_typed;
      } else {
        e.whole = e.whole * 10 + d;
        ++e.positions_used;
      }
      e.typed = true;
      field.show(e.magnitude(), e.negative);
    } else if (c == '-' && first_key) {
      e.negative = true;
      ++e.positions_used;
      field.show(0, true);
    } else if (c == '.' && field.decimals() > 0 && !e.in_decimals) {
      e.in_decimals = true;
      // A point alone counts as input, so "." followed by Enter stores 0.
      e.typed = true;
    }
  }
  if (p != nullptr && (e.typed || zero_on_exit)) {
    // The sign is left off a zero, so that "-0" does not store a negative zero.
    const double v = e.magnitude();
    *p = e.negative && v != 0 ? -v : v;
  }
  return c;
}

}  // namespace

int __readdbl(double* p, int width, int decimals, int x, int y, int code, int commas, int /*flags*/) {
  return read_real(p, width, decimals, x, y, code, commas);
}

int readdbl(double* p, int width, int decimals, int x, int y, int code, int commas) {
  return __readdbl(p, width, decimals, x, y, code, commas, 0);
}

int __readflt(float* p, int width, int decimals, int x, int y, int code, int commas, int flags) {
  double v = p != nullptr ? *p : 0;
  const int c = __readdbl(&v, width, decimals, x, y, code, commas, flags);
  // Written back even when nothing was typed; a float passes through double and back with its
  // value unchanged.
  if (p != nullptr) *p = static_cast<float>(v);
  return c;
}

int readflt(float* p, int width, int decimals, int x, int y, int code, int commas) {
  return __readflt(p, width, decimals, x, y, code, commas, 0);
}

// ---------------------------------------------------------------- formatting

namespace {

constexpr int kMaxDecimals = 20;
constexpr const char* kTriangle = "\x81\xA2";  // the full-width triangle of negative values

std::string with_commas(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 before
    // the 2 and before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

int sprintd(char* buf, size_t size, double v, int width, int decimals, int flags) {
  if (buf == nullptr || size == 0) return 0;
  // Room for the longest double: 309 integer digits, a point, 20 decimals and a sign.
  char number[400];
  std::snprintf(number, sizeof number, "%.*f", std::clamp(decimals, 0, kMaxDecimals), v);
  std::string text = number;
  // The sign counts only if a digit other than 0 survives the rounding: -0.001 with 2 decimals
  // becomes 0.00.
  const bool negative = text[0] == '-' && text.find_first_of("123456789") != std::string::npos;
  if (text[0] == '-') text.erase(0, 1);
  if (flags & 1) {
    const size_t int_end = std::min(text.find('.'), text.size());
    // Infinities and NaN come out as letters and must not be given commas.
    if (std::all_of(text.begin(), text.begin() + static_cast<long>(int_end), [](char c) { return is_digit(c); })) {
      text = with_commas(text.substr(0, int_end)) + text.substr(int_end);
    }
  }
  if (negative) text.insert(0, 1, '-');
  // Width is a minimum: a longer number is not shortened to it.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  const size_t minus = negative ? text.find('-') : std::string::npos;
  // The triangle is two bytes wide and replaces the minus and the blank before it, so the length
  // stays the same. Without a blank there, the minus remains.
  if ((flags & 2) && minus != std::string::npos && minus > 0) text.replace(minus - 1, 2, kTriangle);
  copy_text(buf, size, text);
  return static_cast<int>(std::strlen(buf));
}

void _putdbl(double v, int width, int decimals, int flags) {
  char text[kFormBufSize];
  sprintd(text, v, width, decimals, flags);
  _putstr(text);
}
