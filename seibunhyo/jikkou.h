// One run of vaxel-import: the table read, the kitchen found, the import, the report.
#pragma once

#include <string>

#include "hyo.h"

struct ImportCommand {
  std::string file;     // the workbook or CSV (host path)
  std::string data;     // --data DIR; empty: DATA.ENV of the current folder
  std::string new_dir;  // --new DIR
  bool check = false;
  bool update_only = false;
  bool suggest = false;
};

// The exit status: 0 written (or would be, with --check), 1 nothing imported.
int run_import(const ImportCommand& command);

// The table's foods read from a workbook or a CSV (by its bytes); false with one line in
// error when it cannot be read. sheets gets the sheets read.
bool read_table(const std::string& file, TableReader& reader, std::string& error);
