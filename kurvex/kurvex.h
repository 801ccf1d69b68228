// The graph program: the chart of the selection that the utility program left in
// GRAPHFLG.TMP, on the screen and as an SVG drawing in the print folder.
#pragma once

#include "gurafu.h"

// Reads the inputs of the data directory into g. False, with its message on the
// screen, when there is nothing to draw; fatal is then true for a missing or broken
// GRAPHFLG.TMP, MNAME.DAT or month's MAVG.DAT.
bool load_gurafu(Gurafu& g, bool& fatal);

[[noreturn]] void kurvex_main();
