// The plan lists of the utility program: the saved menu plans in KONDATE\ that a
// pattern matches, put in date and meal order, and the plans of one meal and date that
// are there twice.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/fixedstr.h"
#include "common/kondatelist.h"

constexpr int kCmrNameMax = 93;
using CmrName = FixedStr<kPlanNameMax + 1>;

// The plans of the last search, entries 0 ... cmrmax; a search that finds nothing leaves
// them as they were.
extern std::array<CmrName, kCmrNameMax> cmrname;
extern int16_t cmrmax;
// The number of listed plans, cmrmax + 1 held within the table.
int cmrcount();

// Lists the plans whose .CMR files the pattern matches ("??9502*", "A?9502*", typed
// text). 0 when it listed them; 1, said, when the pattern could lead out of KONDATE\,
// when nothing matches, or when more than 93 match (the first 93 stay listed).
int cmrnameload(std::string_view yymmdd);
// The same for a pattern that matches only plans of the last cmrnameload's pattern (a meal
// of the month listed): taken from that listing, in its order, without listing again.
int cmrnameload_listed(std::string_view yymmdd);
// Sorts the list and says every pair of neighbours of one meal and date; 1 when there
// was one.
int cmrnamesort();
// Ascending order of sort_function over the listed plans.
void csort();
// By the date YYMMDD (the third to eighth characters) as text; within one date breakfast,
// lunch, dinner: names beginning with A ascending, the others descending.
int sort_function(std::string_view a, std::string_view b);
