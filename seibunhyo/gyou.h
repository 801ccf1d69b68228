// The rows of a food composition table as its readers give them, whatever the file: a
// workbook's sheets or a CSV saved from one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A cell that holds something. Texts are UTF-8, as the files hold them.
struct SheetCell {
  int column = 0;     // from 1 (column A)
  std::string text;   // a text as it stands, or a number as the file stores it ("10.199999999999999")
  bool number = false;                   // stored as a number, not as a text
  bool negative_in_parentheses = false;  // the cell's format shows a negative number as (12.7)
};

struct SheetRow {
  std::string sheet;  // UTF-8
  int row = 0;        // from 1
  std::vector<SheetCell> cells;  // by column, ascending
  // How far the reading has come, for a progress bar: the bytes of the sheets (or the
  // text) read up to this row, and in all as the file gives them; 0 in all when unknown.
  uint64_t bytes_read = 0;
  uint64_t bytes_total = 0;
};

// Takes each row in turn; false stops the reading.
using RowSink = std::function<bool(const SheetRow&)>;
