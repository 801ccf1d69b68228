// Reading the line-oriented text files of the data directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dosfile.h"

// Reads the next line, cut at its first CR or LF; false at the end of the file. The line
// keeps its first limit bytes (never half a double-byte character) and the rest of it
// is skipped unread into memory, so that line k of a file always stays entry k of its
// table, whatever the length of a line.
bool read_text_line(pc::File& f, std::string& line, size_t limit);

// The lines of a text file's bytes, each as read_text_line reads it from the file opened in
// text mode: CR LF ends a line as LF does, and Ctrl-Z ends the text.
class TextFileLines {
 public:
  explicit TextFileLines(std::string_view bytes);
  bool next(std::string& line, size_t limit);

 private:
  std::string_view rest_;
};

// The decimal number a text begins with, as atoi reads it (leading blanks, a sign,
// digits; 0 when there are none), held within the range of int instead of overflowing.
int text_int(std::string_view text);

// The number a text begins with, as atof reads it.
double text_double(const std::string& text);

// A number a file holds as a single-precision value: NaN, the infinities and values
// beyond single precision mean nothing and give 0.
float file_float(double value);
