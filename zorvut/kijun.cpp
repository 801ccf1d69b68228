/*
 * Edits the nutrient standards in a window and starts the graph program on a typed selection of
 * plans. zorvsokijun loads the standards, draws a row for each nutrient and lets edit_items change
 * the array in place; save_kijun writes it back only after Enter. kondategraph hands its selection
 * over in GRAPHFLG.TMP, which must be written and closed before start_kurvex runs the child.
 */
#include "kijun.h"

#include <cstdlib>
#include <string>

#include "common/eiyoso.h"
#include "common/env.h"
#include "common/kondatefile.h"
#include "common/menu.h"
#include "common/namae.h"
#include "common/textline.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "settei.h"

namespace {

constexpr size_t kLineLimit = 79;
constexpr int kPerColumn = 23;

// Field-input codes that end readflt.
constexpr int kFieldUp = 5;
constexpr int kFieldDown = 24;

// Exactly four ASCII digits: "0412" is true, "412" and "04123" are false.
bool four_digits(std::string_view text) {
  return text.size() == 4 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A selection the graph program takes as a month, or one that leads out of KONDATE\,
// is refused.
bool selection_ok(const std::string& text) {
  if (namae_ok(text) && !four_digits(text)) return true;
  report_bad_namae(text);
  return false;
}

// Rows run down 23 to a column, then continue 40 columns to the right: item 24 stands at column
// 41, row 2 of the window.
void show_item(WINDOW& w, int i, std::string_view line, float value) {
  const std::string name(midd(line, 1, 0));
  const bool shown = midd(line, 5, 10).substr(0, 1) == "G";
  WINdputf(&w, (i / kPerColumn) * 40 + 1, i % kPerColumn + 1, "%-15s %s:%7.2lf", name.c_str(), shown ? "表示" : "    ",
           static_cast<double>(value));
}

// Enter or ESC: true when the values are to be saved.
bool edit_items(float* values) {
  int e = 0;
  for (;;) {
    // These are screen positions, one more each way than show_item's window positions, because the
    // window opens at 1,1. Item 24 is edited at column 63, row 3. Moving the window or changing
    // the label's width means changing these numbers too.
    const int key = readflt(&values[e], 7, 2, (e / kPerColumn) * 40 + 23, e % kPerColumn + 2, 0, 0);
    if (key == 13) return true;
    if (key == 27) return false;
    // The cursor stops at the first and last item instead of wrapping round.
    if (key == kFieldUp) e = std::max(e - 1, 0);
    if (key == kFieldDown) e = std::min(e + 1, kEiyosoMax - 1);
  }
}

}  // namespace

bool save_kijun(const std::string& path, const float* values) {
  pc::File f;
  bool ok = f.open(path, "w");
  for (int j = 0; ok && j < kEiyosoMax; ++j) ok = f.printf("%lf\n", static_cast<double>(values[j])) >= 0;
  // The close is part of the test, since buffered text may fail to reach the disk only then.
  if (ok && f.close()) return true;
  report_unwritable(path);
  return false;
}

void kondategraph() {
  _locate(40, 3);
  _putstr("??YYMMDD>");
  char text[10];
  pc::console().read_line(text, sizeof text);
  const std::string typed = text;
  if (typed.empty() || !selection_ok(typed)) return;
  const std::string path = datapath("GRAPHFLG.TMP");
  pc::File f;
  if (!f.open(path, "w") || !f.puts(typed + "\n") || !f.close()) {
    report_unwritable(path);
    return;
  }
  start_kurvex();
}

void start_kurvex() {
  run_child("KURVEX", "KURVEX");
  cscreen(0);
  clear_screen();
}

void dayzorvsokijun() { zorvsokijun("KURVEX.DAT"); }

void konzorvsokijun() { zorvsokijun("XGRAPH.DAT"); }

// A short MNAME.DAT leaves the names of its missing nutrients empty.
void zorvsokijun(const char* fname) {
  WINDOW w;
  WINopen(&w, 1, 1, 80, 25, kWinCurved, 7, 6);
  // The first letter alone picks the title: X of XGRAPH.DAT gives the meal's, any other the day's.
  WINtitle(&w, 0, 0, 36, fname[0] == 'X' ? "１食栄養素基準" : "１日栄養素基準");
  WINtitle(&w, 1, 0, 4, "ﾘﾀｰﾝ:保存　ESC:保存しない");
  WINcolor(&w, 7);
  const std::string path = datapath(fname);
  // Without a standards file the editing starts from zeros, and saving creates the file.
  float values[kEiyosoMax] = {};
  pc::File standards;
  if (standards.open(path, "r")) read_kijun(standards, values);
  const std::string names_path = datapath("MNAME.DAT");
  pc::File names;
  if (!names.open(names_path, "r")) {
    WINdputf(&w, 2, 10, "%sがありません", names_path.c_str());
    pc::sleep_seconds(2);
    WINclose(&w);
    return;
  }
  std::string line;
  for (int i = 0; i < kEiyosoMax; ++i) {
    if (!read_text_line(names, line, kLineLimit)) line.clear();
    show_item(w, i, line, values[i]);
  }
  const bool save = edit_items(values);
  WINclose(&w);
  // After ESC the edited array is simply dropped and the file stays as it was.
  if (save) save_kijun(path, values);
}

void zorvsokanren() {
  edit_data_file("MNAME.DAT");
  clear_screen();
}
