// The retention percentages: how much of each nutrient remains in a dish whose name
// carries the mark "*".
#pragma once

#include <cstdint>

#include "common/eiyoso.h"
#include "platform/dosfile.h"

extern int16_t exsonmo[kEiyosoMax];

void exsonmoload();
void exsonmoload(pc::File& f);
void sonmoload(int* sonmo, int flag);
int astaflag(const char* str);
