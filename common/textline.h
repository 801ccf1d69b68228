// Reading the line-oriented text files of the data directory.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dosfile.h"

// Reads the next line, cut at its first CR or LF; false at the end of the file. The line
// keeps its first limit bytes (never half a double-byte character) and the rest of it
// is skipped unread into memory, so that line k of a file always stays entry k of its
// table, whatever the length of a line.
bool read_text_line(pc::File& f, std::string& line, size_t limit);

// The lines of a text file opened untranslated ("rb"), each as read_text_line reads it from
// the file opened in text mode: CR LF ends a line as LF does, and Ctrl-Z ends the text. The
// file is read a block at a time, and of a long line only what is kept stays in memory.
class TextFileLines {
 public:
  explicit TextFileLines(pc::File& f) : f_(f) {}
  bool next(std::string& line, size_t limit);

 private:
  bool fill();  // false at the end of the text

  pc::File& f_;
  std::array<char, 4096> block_;
  size_t at_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

// The decimal number a text begins with, as atoi reads it (leading blanks, a sign,
// digits; 0 when there are none), held within the range of int instead of overflowing.
int text_int(std::string_view text);

// A plain decimal a text begins with (blanks, a sign, digits with at most one point, no
// exponent), when it can be read exactly as strtod reads it: none for any other text.
std::optional<double> exact_decimal(std::string_view text);

// The number a text begins with, as atof reads it.
double text_double(const std::string& text);

// A number a file holds as a single-precision value: NaN, the infinities and values
// beyond single precision mean nothing and give 0.
float file_float(double value);
