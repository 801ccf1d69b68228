// Dates of the menu plans: a date text to year, month, day and weekday, its Julian Day
// Number, and the meal name of a plan's first letter.
#pragma once

#include <string_view>

#include "fixedstr.h"

// The date YYMMDD after the leading non-digits of symd (a plan name such as AG950215):
// YY 91-99 is 1991-1999, 00-90 is 2000-2090. Returns the Julian Day Number and sets
// the weekday name, or returns -1 with the marker "**", "d*" or "m*" in you.
long zorvyoubi(int& yr, int& mo, int& da, FixedStr<3>& you, std::string_view symd);
// The same for a text whose first 8 characters are YYYYMMDD.
long youbi(int& yr, int& mo, int& da, FixedStr<3>& you, std::string_view ymd);
// The Julian Day Number of a Gregorian date, -1 before 1582-10-15.
long fjd(int y, int m, int d);
// Days of a common year before month m.
int fnday0(int m);
// 1 for a leap year, else 0.
int fnleap(int y);
// The meal name of a meal letter (A 朝食, H 昼食, B 夕食, in either case); any other
// letter leaves ahb as it is.
void ahbout(int cap, FixedStr<5>& ahb);
