// The quantities of a dish or a menu plan (.BAI files): one line per row, the grams per
// serving divided by 100.
#pragma once

#include "platform/dosfile.h"

class TextFileLines;

// What a loader of a data file found. Loaders say what went wrong themselves and
// leave the end of the program to their callers.
enum class Loaded { Ok, Missing, TooLong };

// The message of a table's limit: "%sは%d行までです" with the path, and a pause.
void report_too_long(const char* path, int limit);

// The message of a missing quantities file: "%sはありません." at column 40 of line 0,
// and a pause.
void report_missing_bai(const char* fname);

// Each line x 100 as grams, stored from index start on; start then stands after the
// last value and max with it. More than capacity values in all (the table's slots) are
// refused and nothing is stored. A missing file says "%sはありません." at column 40 of
// line 0 and pauses.
Loaded loadsbairitu(const char* fname, float* bairitu, int& max, int& start, int capacity);
Loaded loadsbairitu(pc::File& f, const char* fname, float* bairitu, int& max, int& start, int capacity);
Loaded loadsbairitu(TextFileLines& lines, const char* fname, float* bairitu, int& max, int& start, int capacity);
