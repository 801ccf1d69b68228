// The chart as an SVG drawing for reports: the screen's title, bars and values, with
// the texts kept as text.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "gurafu.h"

// The bar area of the drawing: 0 to 200 % over kSvgBouWidth units.
constexpr double kSvgBouWidth = 360;

std::string svg_text(const Gurafu& g);
// "graph-<selection>-<YYYYMMDD-HHMMSS>": the selection as a file name holds it ("?" and
// "*" become "_"), as the printouts' names hold their subjects.
std::string svg_stem(std::string_view sentaku, std::time_t t);
// Writes the drawing into the print folder under the first free name of its second;
// false when it could not be written. path is the name, written or not.
bool write_svg(const Gurafu& g, std::string& path);
