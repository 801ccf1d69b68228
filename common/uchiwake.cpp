/*
 * Reads the diner categories from the breakdown table and totals a plan's head counts, plain or
 * weighted. Factors and names come from the same lines, one category a line and six at most, so an
 * index means the same category in both lists and in the counts.
 */
#include "uchiwake.h"

#include <cstdlib>
#include <string>

#include "eiyoso.h"
#include "env.h"
#include "textline.h"

float uchiwakekansan[kUchiwakeMax];
int16_t ukomokumax = 0;
int16_t uchiwakesu[kUchiwakeMax];

namespace {

constexpr size_t kLineLimit = 40;  // lines are read with 41 bytes

}  // namespace

void ukansanload(float* ukansan, int& umax, bool all_ones_first) {
  if (all_ones_first) {
    for (int j = 0; j < kUchiwakeMax; ++j) ukansan[j] = 1.0f;
  }
  pc::File f;
  if (f.open(datapath("内訳.dat"), "r")) ukansanload(f, ukansan, umax);
}

void ukansanload(pc::File& f, float* ukansan, int& umax) {
  std::string line;
  int lines = 0;
  while (lines < kUchiwakeMax && read_text_line(f, line, kLineLimit)) {
    // The field is copied because atof needs a terminated string; it reads text that is no number
    // as 0. Entries beyond the last line read keep their former values.
    ukansan[lines++] = file_float(std::atof(std::string(midd(line, 2, 10)).c_str()));
  }
  umax = lines;
}

std::vector<std::string> uchiwake_names() {
  pc::File f;
  if (!f.open(datapath("内訳.dat"), "r")) return {};
  return uchiwake_names(f);
}

std::vector<std::string> uchiwake_names(pc::File& f) {
  std::vector<std::string> names;
  std::string line;
  while (names.size() < kUchiwakeMax && read_text_line(f, line, kLineLimit)) names.emplace_back(midd(line, 1, 0));
  return names;
}

float ninzu_of(const int16_t* counts, const float* factors, int umax) {
  float servings = 0;
  for (int j = 0; j < umax; ++j) servings += static_cast<float>(counts[j]) * factors[j];
  return servings;
}

int orgninzu_of(const int16_t* counts, int umax) {
  int heads = 0;
  for (int j = 0; j < umax; ++j) heads += counts[j];
  return heads;
}
