// The food search panel and the highlight bar on the graphics plane.
#pragma once

#include <functional>
#include <string_view>

#include "common/fixedstr.h"
#include "platform/dosfile.h"

constexpr int kKensakuMax = 1000;  // matches listed at most
constexpr int kPageRows = 18;

// Entry 0 is the message line of the last search, entries 1-1000 the matches.
extern FixedStr<49> klist[kKensakuMax + 1];
extern int sento;  // the entry on the first row of the page: 1, 19, 37 ...
extern int xi;     // the highlighted row of the page, 1-18

int kensakudisp(const char* moji, const char* fname, int x, int y, int xi);
// Fills klist with the foods up to foods whose name line in the open file holds moji,
// and its message line; returns the number listed.
int kensaku_list(pc::File& f, std::string_view moji, int foods);

// Calls found with the number and name of every food up to foods whose name line holds
// moji, in order, until found returns false. Line n is food n.
using NameFound = std::function<bool(int number, std::string_view name)>;
void scan_names(pc::File& f, std::string_view moji, int foods, const NameFound& found);
void klkensaku(int x, int y, int xi);
// Clears the graphics plane and puts one bar behind the block of cells.
void curdisp(int x, int y, int yokohaba, int tatehaba);
