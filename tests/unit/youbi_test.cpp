/*
 * Checks the calendar helpers: dates read from plan names or typed digits, day numbers, month
 * offsets, leap years and meal names. The date cases give their results by hand, including what
 * comes back for an impossible date. The day numbers are compared with a second formula over a
 * hundred years, so that a slip in the tested arithmetic is not repeated in the expected value.
 */
#include "common/youbi.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis.h"

namespace {

std::string utf8_of(std::string_view sjis) { return pc::sjis_to_utf8(sjis); }

TEST(Youbi, DatesOfPlanNamesAndTypedDates) {
  // Two-digit years cover 1991 to 2090: 91 gives 1991 and 90 gives 2090. A rejected date gives
  // zeros, a starred mark in place of the weekday, and -1.
  const struct {
    const char* text;
    int y, m, d;
    const char8_t* you;
    long jd;
  } cases[] = {
      {"AG950215", 1995, 2, 15, u8"水", 2449764},
      {"000101", 2000, 1, 1, u8"土", 2451545},
      {"AG000101", 2000, 1, 1, u8"土", 2451545},
      {"910101", 1991, 1, 1, u8"火", 2448258},
      {"901231", 2090, 12, 31, u8"日", 2484782},
      {"960229", 1996, 2, 29, u8"木", 2450143},
      {"480216", 2048, 2, 16, u8"日", 2469123},
      {"950230", 0, 0, 0, u8"d*", -1},
      {"950229", 0, 0, 0, u8"d*", -1},
      {"951301", 0, 0, 0, u8"m*", -1},
      {"950015", 0, 0, 0, u8"**", -1},
      {"ABCD", 0, 0, 0, u8"**", -1},      // becomes 20000000
      {"A1950215", 0, 0, 0, u8"m*", -1},  // read from the digit: 195021, 2019-50-21
  };
  for (const auto& c : cases) {
    // Start from 7, not 0, so that a rejected date passes only if the call itself clears all
    // three.
    int y = 7, m = 7, d = 7;
    FixedStr<3> you;
    EXPECT_EQ(zorvyoubi(y, m, d, you, c.text), c.jd) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
    EXPECT_EQ(m, c.m) << c.text;
    EXPECT_EQ(d, c.d) << c.text;
    EXPECT_EQ(utf8_of(you), std::string(c.you, c.you + std::char_traits<char8_t>::length(c.you))) << c.text;
  }
}

// The Julian Day Number by the usual integer formula for the Gregorian calendar.
long julian_day(int y, int m, int d) {
  // January and February count as months 10 and 11 of the year before (m = 1: a = 1, mm = 10),
  // which puts the leap day at the end of the counted year.
  const long a = (14 - m) / 12;
  const long yy = y + 4800 - a;
  const long mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

TEST(Youbi, FjdIsTheJulianDayOfEveryDateThePlansName) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int y = 1991; y <= 2090; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const int days = kDays[m - 1] + (m == 2 ? fnleap(y) : 0);
      for (int d = 1; d <= days; ++d) ASSERT_EQ(fjd(y, m, d), julian_day(y, m, d)) << y << "-" << m << "-" << d;
    }
  }
  // The Gregorian calendar starts on 15 October 1582; the day before it has no number here.
  EXPECT_EQ(fjd(1582, 10, 14), -1);
  EXPECT_EQ(fjd(1582, 10, 15), 2299161);
}

TEST(Youbi, MonthsLeapYearsAndMealNames) {
  const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(fnday0(m), before[m - 1]) << m;
  EXPECT_EQ(fnleap(1996), 1);
  EXPECT_EQ(fnleap(1900), 0);
  EXPECT_EQ(fnleap(2000), 1);
  EXPECT_EQ(fnleap(2023), 0);
  const struct {
    int cap;
    const char* meal;
  } meals[] = {{'A', "朝食"}, {'a', "朝食"}, {'H', "昼食"}, {'h', "昼食"}, {'B', "夕食"}, {'b', "夕食"}, {'Z', ""}};
  for (const auto& c : meals) {
    FixedStr<5> ahb;
    ahbout(c.cap, ahb);
    EXPECT_STREQ(ahb.c_str(), c.meal) << static_cast<char>(c.cap);
  }
}

}  // namespace
