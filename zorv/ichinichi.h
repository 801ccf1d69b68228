// The one-day menu: the three meals of a date side by side on one printed sheet.
#pragma once

#include <string>
#include <vector>

#include "common/kondatefile.h"
#include "platform/dosfile.h"

enum class Ichinichi { Printed, NoPlan, Refused };

void dkondate();
// The sheet of the date YYMMDD (six digits). With no plan for it, yymmdd[0] becomes NUL
// and nothing is printed; a plan that cannot be read whole is said, and nothing is
// printed either.
Ichinichi daykondate(char* yymmdd);

constexpr int kDayRowsMax = 60;  // rows of a plan the sheet takes
// The next cell of an open work file: a line, cut at its line end; false at the end.
bool read_work_line(pc::File& f, std::string& cell);
