// The 注文関連登録 command: a food chosen by number or by a piece of its name, and its
// order master record edited in a panel.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/chumon.h"
#include "common/fixedstr.h"
#include "common/toolkit.h"

constexpr int kKbangoMax = 1000;  // hits a search lists at most

void chumonkanren();

// The hits of the last search, in food-number order.
extern std::array<int, kKbangoMax + 1> kbango;
// The foods 1 ... lbango whose name line holds tmp; returns how many went into kbango.
// More than kKbangoMax is said on the screen; a missing FNAME40.DAT ends the program.
int shken(std::string_view tmp, int lbango);
// Food n's name line without its line end; empty for a number that is no food.
std::string sname_text(int n);
// Hits sento ... sento + tate - 1 of the ksmax hits, each on row (its index mod tate) + 1.
void shdisp(WINDOW* w, int sento, int tate, int ksmax);

// The editing panel of food shokuhinbango; the fields are changed in place.
void chumondatatese(int* mbango, int& tan, float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int& sflag,
                    int& nkubun, int shokuhinbango);
// The panel's values from row vt on. A shop number outside 1 to 50 is shown as not
// registered and becomes 0 in mbango.
void chdatadisp(WINDOW* w, int* mbango, int tan, float tkansan, std::string_view sketa, std::string_view stani,
                int sflag, int vt);
// The shop picker: the shop number chosen, or -1 after ESC.
int miseban_select();
// The 50 shop names in columns of tate rows, xhaba cells apart.
void mnamedisp(WINDOW* w, int tate, int xhaba);

