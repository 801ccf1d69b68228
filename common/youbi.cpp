/*
 * Checks a date text, splits it into year, month and day, and finds its day number and weekday.
 * zorvyoubi turns a plan name into an eight-digit date and hands it to youbi, which validates the
 * parts before fjd computes the number the weekday comes from. The meal name lookup stands apart.
 */
#include "youbi.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "textline.h"

namespace {

const char* const kYoubi[7] = {"日", "月", "火", "水", "木", "金", "土"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int days_in_month(int y, int m) {
  switch (m) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return fnleap(y) == 1 ? 29 : 28;
    default: return 0;
  }
}

}  // namespace

long zorvyoubi(int& yr, int& mo, int& da, FixedStr<3>& you, std::string_view symd) {
  std::string work(symd.substr(0, 29 - 6));
  // The added zeros make sure that a digit is found and six characters follow it: AG950215 gives
  // 950215 and then 19950215, while a text without digits gives month 0 and ends as "**".
  work += "000000";
  size_t first_digit = 0;
  while (!is_digit(work[first_digit])) ++first_digit;
  const std::string yymmdd = work.substr(first_digit, 6);
  const std::string century = text_int(yymmdd.substr(0, 2)) >= 91 ? "19" : "20";
  return youbi(yr, mo, da, you, century + yymmdd);
}

long youbi(int& yr, int& mo, int& da, FixedStr<3>& you, std::string_view ymd) {
  yr = mo = da = 0;
  const int y = text_int(ymd.substr(0, 4));
  const int m = text_int(ymd.substr(std::min<size_t>(4, ymd.size()), 2));
  const int d = text_int(ymd.substr(std::min<size_t>(6, ymd.size()), 2));
  if (y == 0 || m == 0 || d == 0) {
    you = "**";
    return -1;
  }
  const int days = days_in_month(y, m);
  if (days == 0) {
    you = "m*";
    return -1;
  }
  if (d > days) {
    you = "d*";
    return -1;
  }
  const long jd = fjd(y, m, d);
  if (jd == -1) {
    you = "**";
    return -1;
  }
  yr = y;
  mo = m;
  da = d;
  // A day number divisible by 7 is a Monday and the table starts with Sunday, hence the shift:
  // 2451545 leaves 5, so entry 6, 土.
  you = kYoubi[((jd % 7) + 1) % 7];
  return jd;
}

long fjd(int y, int m, int d) {
  if (y < 1582 || (y == 1582 && m < 10) || (y == 1582 && m == 10 && d <= 14)) return -1;
  const int32_t a = y - 1197;
  int32_t jd = 365 * (y - 1200) + fnday0(m) + d + 2159350 + a / 4 - a / 100 + a / 400;
  if (fnleap(y) == 1 && m > 2) ++jd;
  return jd;
}

// For March, 31 * 2 less 17 / 5 = 3 gives 59 days.
int fnday0(int m) { return 31 * (m - 1) - (m > 2 ? (2 * m + 11) / 5 : 0); }

int fnleap(int y) { return (y % 4 == 0 ? 1 : 0) - (y % 100 == 0 ? 1 : 0) + (y % 400 == 0 ? 1 : 0); }

void ahbout(int cap, FixedStr<5>& ahb) {
  switch (cap) {
    case 'A': case 'a': ahb = "朝食"; break;
    case 'H': case 'h': ahb = "昼食"; break;
    case 'B': case 'b': ahb = "夕食"; break;
    default: break;
  }
}
