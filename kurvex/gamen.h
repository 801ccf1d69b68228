// The chart on the 80 x 25 screen: the title, a scale, twenty bars a page on the
// graphics plane, the legend, a line of notes and the keys.
#pragma once

#include <string>

#include "gurafu.h"

constexpr int kBouPerPage = 20;
// The bar area: 0 to 200 % over 36 cells from column 42 (0-based); 100 % at column 60.
constexpr int kBouX = 42;
constexpr int kBouCells = 36;
constexpr int kBouPixels = kBouCells * 8;
constexpr double kBouMaxPercent = 200;

int gamen_pages(const Gurafu& g);
// Page 0 ... pages - 1, with the notes line (the SVG's name, or why there is none).
void draw_gamen(const Gurafu& g, int page, const std::string& notes);
// The bar's length in pixels of the graphics plane, cut at 200 %.
int bou_pixels(double percent);
// What the "G" mark means, in a window over the chart until a key is pressed.
void show_help();
