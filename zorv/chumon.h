// The order panel of the plan editor (F4).
#pragma once

#include <cstdint>

#include "common/toolkit.h"

// The panel in window w for page sento (tate rows) of the editor's food numbers; the
// rows of the plan are those of the working table.
void f4key(int sento, int tate, const int16_t* shokuhinbango, WINDOW* w);
void chumondisp(int sento, int tate);
// Shops 1 to 4 move to 0 to 3, shop 0 to 4.
void mbangokaiten(int* mbango);
