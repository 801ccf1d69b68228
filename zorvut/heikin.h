// The monthly and searched nutrient averages of the saved menu plans, from their .CMR
// files: printed through print.tmp, or handed to the graph program in MAVG.DAT and
// GRAPHFLG.TMP.
#pragma once

#include <string>
#include <string_view>

#include "common/eiyoso.h"
#include "platform/dosfile.h"
#include "common/cmrname.h"

constexpr int kShokuMax = 3;  // breakfast, lunch, dinner

// The averages per meal (also one plan's values while the searched report is written)
// and the running sum that becomes the day value or the plan average.
extern float element[kShokuMax][kEiyosoMax];
extern float elementheikin[kEiyosoMax];

// Flag 0 prints the averages, 1 starts the graph program on them.
void tukiheikin(int flag);
void kensakuheikin(int flag);

// 検索平均's prompt and its listing of the plans the typed pattern matches, for every
// command that takes its plans so: an empty answer, or two plans of one meal and date, leaves
// (the prompt cleared); a pattern the listing refused asks again.
enum class Kensaku { kLeave, kAgain, kListed };
Kensaku kensaku_prompt(std::string& pattern);

// The .CMR values of a plan; zeros for a plan whose file cannot be opened.
void cmrload(std::string_view name, float* values);
// The sums of the listed plans' .CMR values into elementheikin.
void cmrdataload();

// The report parts; retu is the print origin's number of blanks before every line.
void tukiheikin_write(int retu, pc::File& wf);
void elwrite(int retu, pc::File& wf);
// A row for every listed plan, then their average (left in elementheikin).
void cmrnamewrite(int retu, pc::File& wf);
// The searched MAVG.DAT: the plans' averages on one line, separated by commas.
void cmrgraphwrite(pc::File& wf);

// The lines they write, without the indent: nutrient k of the monthly report, the
// heading of the searched report, and a searched row of 25 values under its label.
std::string tukiheikin_gyo(int k);
std::string elgyo();
std::string cmrgyo(std::string_view label, const float* values);

// The graph program's start (kijun.cpp).
void start_kurvex();
