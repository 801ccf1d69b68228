// vaxel-import: the official food composition table (日本食品標準成分表) into a kitchen.
//   vaxel-import [--check] [--update-only] [--data DIR] FILE
//   vaxel-import --new DIR FILE
//   vaxel-import --suggest [--data DIR] FILE
// FILE is the ministry's workbook (.xlsx) or a CSV saved from it. Status 0 when the import
// was written (or, with --check, would be), 1 when nothing could be imported, 2 for a
// wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "jikkou.h"

namespace {

constexpr const char* kUsage =
    "usage: vaxel-import [--check] [--update-only] [--data DIR] FILE\n"
    "       vaxel-import --new DIR FILE\n"
    "       vaxel-import --suggest [--data DIR] FILE\n";

bool parse(int argc, char** argv, ImportCommand& c) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") {
      c.check = true;
    } else if (a == "--update-only") {
      c.update_only = true;
    } else if (a == "--suggest") {
      c.suggest = true;
    } else if ((a == "--data" || a == "--new") && i + 1 < argc) {
      (a == "--data" ? c.data : c.new_dir) = argv[++i];
    } else if (a.starts_with("--") || !c.file.empty()) {
      return false;
    } else {
      c.file = a;
    }
  }
  const bool one_kind = !(c.suggest && !c.new_dir.empty()) && !(!c.new_dir.empty() && !c.data.empty());
  return !c.file.empty() && one_kind && !(c.suggest && (c.check || c.update_only));
}

}  // namespace

int main(int argc, char** argv) {
  ImportCommand command;
  if (!parse(argc, argv, command)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return run_import(command);
}
