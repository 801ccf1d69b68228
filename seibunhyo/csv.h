// The rows of a CSV (or tab-separated) text saved from the food composition table.
#pragma once

#include <string>
#include <string_view>

#include "seibunhyo/gyou.h"

// A CSV saved from the table: comma or tab separated (whichever the first non-empty line
// holds more of outside quotes; a comma when neither), fields quoted as spreadsheets
// write them ("" a quote inside quotes; a line end inside quotes stays in the field, CR LF
// as "\n"), lines ended by CR LF, LF or CR, the last one perhaps by nothing. UTF-8 with or
// without BOM, or Shift-JIS (CP932) when it is not valid UTF-8; delivered as UTF-8 rows of
// one sheet named sheet, each line a row numbered as the spreadsheet numbers it (empty
// ones counted, not delivered), every field a text, an empty one left out. The row lent
// to the sink lives only through the call. True also when the sink stops the reading.
// False with the reason in error when the text cannot be read.
bool read_csv(std::string_view bytes, const std::string& sheet, const RowSink& sink, std::string& error);
