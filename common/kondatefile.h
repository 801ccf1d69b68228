// What the reports read of a saved menu plan: its rows (.KDT), the nutrient sums of one
// serving (.CMR) and the head count of each diner category (.NIN); and the nutrient
// standards the plans are measured against (KURVEX.DAT for a day, XGRAPH.DAT for a meal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eiyoso.h"
#include "platform/dosfile.h"

class TextFileLines;

// The 25 sums, one a line; a missing line or a value that is no number counts 0. The file
// may be open in text or binary mode.
void read_cmr(pc::File& f, float* sums);
// The 25 standards of an open file: a file that ends early repeats its last value, an
// empty one gives zeros.
void read_kijun(pc::File& f, float* values);
// The six head counts, one a line; a category without its line has no diners, and so has
// one of more diners than a count holds (32767). The line of the first such count, or 0.
int read_nin(pc::File& f, int16_t* counts);
int read_nin(TextFileLines& lines, int16_t* counts);

// A row of a plan: a food number (its first four characters) and, for a dish header
// (0 or less), the text after them.
struct KdtRow {
  int number = 0;
  std::string text;
};
// The rows of an open .KDT; false, with the table's limit message, beyond limit rows.
bool read_kdt_rows(pc::File& f, const std::string& path, std::vector<KdtRow>& rows, size_t limit);
