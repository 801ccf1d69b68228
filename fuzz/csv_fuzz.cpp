// The reader of a CSV saved from the food composition table, on any bytes: rows ascend,
// cells ascend within a row and within a sheet's bounds, every cell a text that is not
// empty and is UTF-8; a refusal says why.
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"
#include "seibunhyo/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int last_row = 0;
  std::string error;
  const bool read = read_csv(
      fuzz::bytes(data, size), "csv",
      [&](const SheetRow& row) {
        if (row.row <= last_row || row.row > 1048576 || row.cells.empty() || row.sheet != "csv") std::abort();
        last_row = row.row;
        int column = 0;
        for (const SheetCell& c : row.cells) {
          if (c.column <= column || c.column > 16384 || c.text.empty() || c.number || !fuzz::is_utf8(c.text)) std::abort();
          column = c.column;
        }
        return true;
      },
      error);
  if (!read && error.empty()) std::abort();
  return 0;
}
