// The allergens the main program's printouts carry: computed from the foods of the rows
// when they are printed, never kept in the dish and plan files.
#pragma once

#include <string>
#include <vector>

// The lines "アレルゲン:" and the allergens of the working table's food rows, wrapped at
// width bytes; none when the rows hold none.
std::vector<std::string> sheet_allergen_lines(size_t width);
