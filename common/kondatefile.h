// What the reports read of a saved menu plan: the nutrient sums of one serving (.CMR)
// and the head count of each diner category (.NIN).
#pragma once

#include <cstdint>

#include "eiyoso.h"
#include "platform/dosfile.h"

// The 25 sums, one a line; a missing line or a value that is no number counts 0.
void read_cmr(pc::File& f, float* sums);
// The six head counts, one a line; a category without its line has no diners.
void read_nin(pc::File& f, int16_t* counts);
