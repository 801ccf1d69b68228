// The rows of an Excel workbook (.xlsx), read while its sheets inflate: libzip for the
// container, expat for the XML, so no sheet is ever held whole in memory.
#pragma once

#include <string>
#include <string_view>

#include "seibunhyo/gyou.h"

// The rows of a workbook, sheet by sheet in the workbook's order (workbook.xml), each row
// with the cells that hold something: a cell without a value, or whose text is empty, is
// left out, and so is a row left with no cell. When the workbook has a sheet named 表全体
// (the whole table), only that sheet is read, so no food counts twice. A number is its
// text as stored; a formula gives its cached value. The row lent to the sink lives only
// through the call. True also when the sink stops the reading. False, with a one-line
// reason in error (UTF-8, naming the part or sheet), when the file is no workbook this
// can read; the rows delivered before stand as they were.
bool read_workbook(const std::string& path, const RowSink& sink, std::string& error);
bool read_workbook_bytes(std::string_view bytes, const RowSink& sink, std::string& error);
