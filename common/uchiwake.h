// The breakdown table 内訳.dat: up to six diner categories, each with its conversion
// factor to standard servings, and the head counts of the plan being worked on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfile.h"

constexpr int kUchiwakeMax = 6;

extern float uchiwakekansan[kUchiwakeMax];  // conversion factor of each category
extern int16_t ukomokumax;                  // number of categories, 0 to 6
extern int16_t uchiwakesu[kUchiwakeMax];    // head count of each category

// Loads the factors and the number of categories. A missing file changes nothing; with
// all_ones_first (the utility program) the six factors are 1.0 before the file is read.
void ukansanload(float* ukansan, int& umax, bool all_ones_first = false);
void ukansanload(pc::File& f, float* ukansan, int& umax);

// The category names (column 1, up to its first blank) in the order of the factors;
// none when the file is missing.
std::vector<std::string> uchiwake_names();
std::vector<std::string> uchiwake_names(pc::File& f);
// Converted servings: the counts weighted by the factors, summed in single precision.
float ninzu_of(const int16_t* counts, const float* factors, int umax);
// Head count: the counts summed.
int orgninzu_of(const int16_t* counts, int umax);
