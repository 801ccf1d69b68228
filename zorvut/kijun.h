// The graph program's inputs and start, and the nutrient standards it draws against:
// KURVEX.DAT for a day, XGRAPH.DAT for a meal.
#pragma once

#include <string>

#include "platform/dosfile.h"

void kondategraph();
void zorvsokijun(const char* fname);
void dayzorvsokijun();
void konzorvsokijun();
void zorvsokanren();

// Runs the graph program KURVEX and resets the text screen after it.
void start_kurvex();

// The 25 standards written "%lf\n" a line; false, said, when the file cannot be written.
bool save_kijun(const std::string& path, const float* values);
