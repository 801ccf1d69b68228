/*
 * Runs the graph program from its input files to the last key press. load_gurafu reads the
 * selection and the nutrient names first, then the values, and the standards last, because which
 * file holds them depends on how the values were averaged. When loading fails, kurvex_main waits
 * for a key so the message can be read, then ends with a code that fatal decides. Otherwise show
 * writes the SVG once and stays in the paging loop until Return or ESC.
 */
#include "kurvex.h"

#include <filesystem>

#include "common/cmrname.h"
#include "common/env.h"
#include "common/kondatefile.h"
#include "common/menu.h"
#include "common/program.h"
#include "common/toolkit.h"
#include "gamen.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "svg.h"

namespace {

constexpr int kMessageX = 2;
constexpr int kMessageY = 11;
constexpr int kPromptY = 20;

constexpr uint8_t kEsc = 27;
constexpr uint8_t kReturn = 13;

// The texts go in as arguments, so a percent sign in a path is not taken as a format. Each message
// starts at the same place on the screen.
void say(const std::string& path, const char* what) {
  locate(kMessageX, kMessageY, 0);
  pc::con_printf("%s%s", path.c_str(), what);
}

// Opens a data file for reading; said when it is not there, or is a folder.
bool open_data(pc::File& f, const std::string& path) {
  if (!f.open(path, "r")) {
    say(path, "がありません");
    return false;
  }
  // Opening for reading can succeed on a folder, so the open alone does not prove that there is a
  // file to read.
  if (!std::filesystem::is_directory(pc::host_path(path))) return true;
  say(path, "が読めません");
  return false;
}

bool load_tuki(double* values) {
  const std::string path = datapath("MAVG.DAT");
  pc::File f;
  if (!open_data(f, path)) return false;
  if (read_tuki_mavg(f, values)) return true;
  say(path, "は月グラフの形(1行に1つの値で25行)ではありません");
  return false;
}

// The matched plans, listed and checked as the utility program lists them.
bool load_plans(Gurafu& g, double* values) {
  // The matches arrive in the shared cmrname and cmrcount, so both calls must succeed before
  // either is read below.
  if (cmrnameload(g.sentaku) != 0 || cmrnamesort() != 0) return false;
  std::vector<PlanCmr> plans(static_cast<size_t>(cmrcount()));
  for (size_t i = 0; i < plans.size(); ++i) {
    plans[i].name = cmrname[i].c_str();
    pc::File f;
    std::string path = datapath("KONDATE\\");
    path += plans[i].name;
    path += ".CMR";
    // The values start at zero, so a plan whose file does not open adds nothing to the sums.
    if (f.open(path, "rb")) read_cmr(f, plans[i].values.data());
  }
  g.heikin = heikin_of_plans(plans, values, g.kazu);
  return true;
}

// A missing file is no error: kijun keeps the caller's zeros, the bars come out without a
// standard, and kijun_found makes both drawings name the file.
void read_kijun_of(Gurafu& g, float* kijun) {
  pc::File f;
  g.kijun_found = f.open(datapath(kijun_file(g.heikin)), "r");
  if (g.kijun_found) read_kijun(f, kijun);
}

// write_svg sets path on failure too, so the note can name the file. A failed write does not stop
// the chart on the screen.
std::string svg_notes(const Gurafu& g) {
  std::string path;
  std::string notes = "SVG:";
  if (write_svg(g, path)) return notes + pc::host_path(path);
  notes = pc::host_path(path);
  notes += "に書き込めません";
  return notes;
}

// Return and ESC end; ROLL UP shows the next page, ROLL DOWN the one before.
void show(const Gurafu& g) {
  // Made before the loop, so turning pages does not write another drawing.
  const std::string notes = svg_notes(g);
  const int pages = gamen_pages(g);
  int page = 0;
  for (;;) {
    draw_gamen(g, page, notes);
    const uint16_t key = pc::keyboard().read_raw();
    // The low byte is the character code, the high byte the scan code; the paging keys and f･1 are
    // told by the latter.
    const uint8_t code = key & 0xFF;
    const int scan = key >> 8;
    if (code == kEsc || code == kReturn) return;
    if (scan == pc::scan::kRollUp) page = std::min(page + 1, pages - 1);
    if (scan == pc::scan::kRollDown) page = std::max(page - 1, 0);
    if (scan == pc::scan::kF1) show_help();
  }
}

}  // namespace

bool load_gurafu(Gurafu& g, bool& fatal) {
  fatal = true;
  const std::string flag_path = datapath("GRAPHFLG.TMP");
  pc::File flag;
  if (!open_data(flag, flag_path)) return false;
  if (!read_graphflg(flag, g.sentaku)) {
    say(flag_path, "が読めません");
    return false;
  }
  pc::File names_file;
  if (!open_data(names_file, datapath("MNAME.DAT"))) return false;
  EiyosoMeiTable names;
  read_eiyoso_mei(names_file, names);
  double values[kEiyosoMax] = {};
  if (is_tuki(g.sentaku)) {
    g.heikin = Heikin::Tuki;
    if (!load_tuki(values)) return false;
  } else {
    // A plan selection that yields nothing ends the program with code 0, while the failures above
    // and a bad month file end it with 1. fatal has a meaning only when the result is false.
    fatal = false;
    if (!load_plans(g, values)) return false;
  }
  float kijun[kEiyosoMax] = {};
  read_kijun_of(g, kijun);
  g.bou = make_bou(names, values, kijun);
  return true;
}

void kurvex_main() {
  const Program program(true);
  clear_screen();
  Gurafu g;
  bool fatal = false;
  if (!load_gurafu(g, fatal)) {
    locate(kMessageX, kPromptY, 0);
    pc::con_puts("何かキーを押してください");
    pc::keyboard().read_raw();
    program.end(fatal ? 1 : 0);
  }
  show(g);
  program.end(0);
}
