// The allergens the main program's printouts carry: computed from the foods of the rows
// when they are printed, never kept in the dish and plan files.
#pragma once

#include <string>
#include <vector>

// The lines "アレルゲン:" and the allergens of the working table's food rows, wrapped at
// width bytes; none when the rows hold none.
std::vector<std::string> sheet_allergen_lines(size_t width);

// Before a plan is saved: the diners of ALLERGY.DAT whom the working table's allergens
// concern, one a line in the message box for 2 seconds, "…ほか%d名" for those beyond it;
// nothing when none is concerned. A file others may read is said instead.
void say_concerned_diners();
// The lines that box shows: a diner's name, category, the allergens of theirs the plan
// holds and how they are served.
std::vector<std::string> concerned_diner_lines(const std::vector<int>& foods);
