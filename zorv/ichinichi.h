// The one-day menu: the three meals of a date side by side on one printed sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfile.h"

enum class Ichinichi { Printed, NoPlan, Refused };

void dkondate();
// The sheet of the date YYMMDD (six digits). With no plan for it, yymmdd[0] becomes NUL
// and nothing is printed; a plan that cannot be read whole is said, and nothing is
// printed either.
Ichinichi daykondate(char* yymmdd);
// The one file matching the pattern fname, with the folder fpath in front; empty when
// none does. Two or more end the program: a date and meal may have only one plan.
std::string search(std::string_view fpath, std::string_view fname);

// A line of a plan as the sheet takes it: a food number and, for a dish, its name.
struct DayRow {
  int number = 0;
  std::string text;
};
constexpr int kDayRowsMax = 60;
// The rows of an open .KDT; false (said) when it has more than the sheet's 60.
bool read_day_rows(pc::File& f, const std::string& path, std::vector<DayRow>& rows);
// The next cell of an open work file: a line, cut at its line end; false at the end.
bool read_work_line(pc::File& f, std::string& cell);
