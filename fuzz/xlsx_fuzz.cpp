// The workbook reader on any bytes: a zip archive as it stands (bytes that start "PK"), or
// the parts of one cut at 0xFF bytes (no UTF-8 text holds that byte) and packed stored,
// so that the fuzzer works on the XML itself. Whatever it reads keeps the rows' promises:
// rows and cells within a sheet's bounds, cells ascending, no empty text, UTF-8 only; a
// refusal says why on one line.
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "seibunhyo/xlsx.h"
#include "tests/support/zip_parts.h"

namespace {

const char* const kPartNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                  "xl/styles.xml",   "xl/worksheets/sheet1.xml",   "xl/worksheets/sheet2.xml"};

std::string workbook_of(std::string_view input) {
  if (input.starts_with("PK")) return std::string(input);
  const std::vector<std::string_view> cut = fuzz::parts(input, std::size(kPartNames));
  std::vector<zip_parts::Part> parts;
  for (size_t i = 0; i < cut.size(); ++i) {
    if (!cut[i].empty()) parts.push_back({kPartNames[i], std::string(cut[i])});
  }
  return zip_parts::archive(parts, false);
}

bool keeps_its_promises(const SheetRow& row) {
  if (row.row < 1 || row.row > 1048576 || row.cells.empty() || !fuzz::is_utf8(row.sheet)) return false;
  int column = 0;
  for (const SheetCell& c : row.cells) {
    if (c.column <= column || c.column > 16384 || c.text.empty() || !fuzz::is_utf8(c.text)) return false;
    if (!c.number && c.negative_in_parentheses) return false;
    column = c.column;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = workbook_of(fuzz::bytes(data, size));
  std::string error;
  const bool read = read_workbook_bytes(
      bytes,
      [](const SheetRow& row) {
        if (!keeps_its_promises(row)) std::abort();
        return true;
      },
      error);
  if (!read && (error.empty() || error.find_first_of("\r\n") != std::string::npos)) std::abort();
  return 0;
}
