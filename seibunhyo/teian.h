// Candidates for binding a kitchen's own food: the official foods whose names are closest
// to the food's name, as the user would read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hyo.h"

// A name as it is compared: half-width katakana as full-width (voicing marks joined),
// katakana as hiragana, full-width letters and digits as ASCII, without blanks, brackets,
// parentheses or separators.
std::u32string folded_name(const std::string& sjis);

class Suggestions {
 public:
  explicit Suggestions(const std::vector<TableFood>& foods);

  // Up to three foods, best first (Dice's coefficient of the names' character pairs; the
  // lower 食品番号 first among equals).
  std::vector<const TableFood*> closest(const std::string& sjis_name) const;

 private:
  struct Candidate {
    const TableFood* food;
    std::vector<uint64_t> pairs;  // sorted
  };
  std::vector<Candidate> candidates_;
};
