// The official table's foods into a kitchen: bound foods updated in place, the others
// appended, and every file that changes replaced through one commit. Food numbers never
// move, so the dishes and plans stay as they are.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hyo.h"
#include "common/seibunmap.h"

struct ImportOptions {
  bool check = false;        // read and report, write nothing
  bool update_only = false;  // bound foods only: none appended
};

// Every text Shift-JIS.
struct ImportReport {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  std::vector<std::string> missing;  // bound foods the file no longer has: "food 食品番号"
  std::vector<std::string> unmapped;  // nutrients without an identifier
  int numbered = 0;    // new names that needed a number
  int sharing18 = 0;   // foods whose name shares its first 18 bytes with another's
  std::vector<int> above_9999;  // new foods numbered where dishes and plans cannot hold them
  int allergen_lines = 0;  // inferred lines of ALLERGEN.DAT for the table's foods
  std::vector<std::string> changed_files;
  std::string error;   // why nothing was imported
};

// The identifiers of the kitchen's nutrients: SEIBUN.MAP, or the usual identifiers of the
// names in MNAME.DAT when there is no SEIBUN.MAP yet (written is then false).
SeibunMap kitchen_map(bool& from_file);
// The identifiers a table is read for: the kitchen's, the waste rate and what the
// classification ratios look at.
std::set<std::string> wanted_identifiers(const SeibunMap& map);

// The foods into the kitchen of the data directory set in ev. False when nothing was
// imported (report.error says why); with check, true when the import would be written.
bool import_foods(const std::vector<TableFood>& foods, const ImportOptions& options, ImportReport& report);

// The identifiers a new kitchen's nutrients take.
SeibunMap new_kitchen_map();

// A new kitchen in an empty or missing folder: the demo's nutrient names and groups,
// empty order and shop files, one diner category, no dish groups, SE3, an empty KONDATE\,
// and then every food of the table. False (report.error) when dir holds anything.
bool new_kitchen(const std::string& dir, const std::vector<TableFood>& foods, ImportReport& report);
