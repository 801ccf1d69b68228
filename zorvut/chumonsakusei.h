// The order-sheet data list of the utility program: the 50 shops with the marks of their
// order-line files and their names, the choice of the plans to order for, and the order
// lines those plans append to the file of each food's first shop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/chumon.h"
#include "common/fixedstr.h"
#include "common/toolkit.h"
#include "platform/dosfile.h"
#include "common/cmrname.h"

constexpr int kChumonRowsMax = 400;  // rows of a plan that are ordered

// "有" for a shop whose order-line file is there, else a full-width blank.
extern FixedStr<3> umu[kMiseMax];
// 1 for a plan of cmrname marked to order for.
extern std::array<int16_t, kCmrNameMax> mark;

// The order-line file of shop index i (shop number i + 1).
std::string chu_path(int i);

// Removes the 50 order-line files; each that stays is said. False when one stayed.
bool misefiledel();
void umuload();
// The shops in columns of tate rows and xhaba characters, with fresh marks.
void misenamedisp(WINDOW* w, int tate, int xhaba);
// The shop-name input box for shop index now, above or below its row of the list; the
// caller saves the names.
void misenametese(int now, int tate);

// The plan choice by year and month (or one day), and the order lines of marked plans.
void kdtload();
void cmrnamedisp(WINDOW* w, int tate, int xhaba);
// Space marks a plan, Return gives -2 (order them), ESC -1.
int cndisp(WINDOW* w);
void cmrclr_mark();
// The cell of list index i in the plan list, in colour code.
void cmrname_cell(int i, int code);

// What a plan orders: its servings and, for each row of its .BAI, the food number and
// the grams per serving. A row without its food number holds 0 and orders nothing.
struct Kondatechu {
  float ninz = 0;     // converted servings, weighted by the six factors
  int16_t oninz = 0;  // head count
  std::vector<int> shokuhinbango;
  std::vector<float> shokuhinbairitu;
};

// The servings of an open .NIN with the six factors of the breakdown table.
void read_chumon_ninzu(pc::File& f, const float* ukansan, Kondatechu& k);
// The rows of an open .BAI, without food numbers yet. False, said, beyond 400 rows.
bool read_chumon_bairitu(pc::File& f, const std::string& path, Kondatechu& k);
// The food numbers of an open .KDT into the rows the .BAI gave.
void read_chumon_bango(pc::File& f, const std::string& path, Kondatechu& k);
// A food on several rows: its first row carries the grams of all of them.
void chumon_merge(Kondatechu& k);
// The plan's files in KONDATE\, merged; a missing .NIN gives no servings, a missing
// .KDT no foods, a missing .BAI (said) no rows.
Kondatechu kondatechuload(std::string_view name, const float* ukansan);

// The order lines of the plan, in the order of its rows, for each shop index: each food
// goes to the first shop of its record in shops.
std::array<std::vector<Chumon>, kMiseMax> chumon_lines(std::string_view name, const Kondatechu& k,
                                                       const ChumonTable& shops);
// Appends the order lines of every marked plan, in list order, and unmarks each plan done;
// CHUMON.DAT is read once a run, every plan is read before the first lines are appended,
// and each plan's lines go to each shop's file in one write.
// A plan whose lines cannot all be appended leaves every file as it was before it; then
// it and the plans after it stay marked, and that is said. False then. The plans are one
// run: killed before its end, or its files not synced then, the run leaves every file as
// it was before it (the plans done are marked again when the program goes on).
bool chumonsho_out();
