// The menu-plan commands: a new plan, a plan corrected, plans deleted, and the plan
// choice they share: a typed name or pattern, then the list of plan files.
#include <array>
#include <cstdio>
#include <string>

#include "commands.h"
#include "common/env.h"
#include "common/fixedstr.h"
#include "common/kondatelist.h"
#include "common/menu.h"
#include "common/namae.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "ryori.h"

namespace {

constexpr int kListDir = 100;
constexpr int kPerLine = 8;
constexpr int kCell = 9;

std::array<FixedStr<kPlanNameMax + 1>, kListDir> listdir;
std::array<int16_t, kListDir> listmark;

void clear_screens() {
  pc::screen().plane_clear();
  clear_screen();
}

void take_plan(std::string_view name) {
  kondatename = name;
  zorvyoubi(yy, mm, dd, you, kondatename);
}

void say(const char* text, int seconds) {
  const MessageBox box;
  pc::con_puts(text);
  pc::sleep_seconds(seconds);
}

// The typed text; a name that cannot be a file name is said and the field offered again.
// Empty when left with ESC.
bool read_plan_text(std::string& text) {
  for (;;) {
    dputf(40, 3, "          ");
    char buf[kPlanNameMax + 1] = "";
    if (readstr(buf, static_cast<int>(kPlanNameMax), 40, 3, 0) == 27) return false;
    if (namae_ok(buf)) {
      text = buf;
      return true;
    }
    locate(39, 0, 0);
    report_bad_namae(buf);
    locate(39, 0, 0);
    pc::con_printf("%-40s", "");
  }
}

bool open_plan(Ryo& r) {
  const MessageBox box;
  return r.load_kondate() == Loaded::Ok;
}

// The eight cells of a name.
void cell_colour(int e, int code) {
  const int x = (e % kPerLine) * kCell + 2;
  color_(x, e / kPerLine + 7, x + kCell - 2, e / kPerLine + 7, code);
}

int rest_colour(int e) { return listmark[static_cast<size_t>(e)] == 1 ? 38 : 7; }

// Each of the four files that is there and cannot be removed is said.
void delete_plan(std::string_view name) {
  for (const char* extension : {".KDT", ".BAI", ".NIN", ".CMR"}) {
    std::string path = datapath("KONDATE\\");
    path += name;
    path += extension;
    if (!pc::file_exists(path) || pc::dos_remove(path)) continue;
    char text[300];
    std::snprintf(text, sizeof text, "%sを削除できません", path.c_str());
    say(text, 2);
  }
}

bool plan_exists(std::string_view name) {
  for (const char* extension : {".KDT", ".CMR"}) {
    std::string path = datapath("KONDATE\\");
    path += name;
    path += extension;
    if (pc::file_exists(path)) return true;
  }
  return false;
}

// The plan under the name it has in the editor. Another plan of that name is replaced
// only when the user says so; いいえ goes back to the editor.
bool save_plan(Ryo& r, std::string_view opened) {
  const std::string_view name = kondatename;
  if (!pc::equal_ignoring_ascii_case(name, opened) && plan_exists(name)) {
    char question[64];
    std::snprintf(question, sizeof question, "%sはすでにあります。置き換えますか", kondatename.c_str());
    if (confirm1(20, 10, question) != 1) return false;
  }
  const MessageBox box;
  return r.kondate_save();
}

}  // namespace

void kondateshinki() {
  const SubmenuArea area;
  for (int16_t& count : uchiwakesu) count = 0;
  kondatename.clear();
  yy = mm = dd = 0;
  you.clear();
  Ryo r;
  r.initgroup();
  int ryorinameflag = 0;
  r.kondate_tese(ryorinameflag, 1, [&] { return save_plan(r, ""); });
  clear_screens();
}

// A plan whose files cannot all be read is said and the choice comes back.
void kondatetese() {
  const SubmenuArea area;
  Ryo r;
  r.initgroup();
  while (dirfnameselect("KONDATE", ".KDT", 0) == -2) {
    if (!open_plan(r)) continue;
    const std::string opened(kondatename);
    int ryorinameflag = 0;
    r.kondate_tese(ryorinameflag, 2, [&] { return save_plan(r, opened); });
  }
  clear_screens();
}

void kondatesakujo() {
  const SubmenuArea area;
  while (dirfnameselect("KONDATE", ".KDT", 1) == -2) {
    for (int i = 0; i < kListDir; ++i) {
      if (listmark[static_cast<size_t>(i)] == 1 && !listdir[static_cast<size_t>(i)].empty()) {
        delete_plan(listdir[static_cast<size_t>(i)]);
      }
    }
  }
  clear_screens();
}

int dirfnameselect(const char* dirname, const char* kakuchosi, int fmark) {
  listmark.fill(0);
  dputf(40, 2, "FILE名(ﾜｲﾙﾄｶｰﾄﾞ可)(ﾘﾀｰﾝのみ:一覧)>");
  std::string text;
  if (!read_plan_text(text)) return -1;
  std::string pattern = datapath(dirname);
  if (text.empty()) {
    pattern += "\\*";
  } else if (text.find_first_of("*?") != std::string::npos) {
    pattern += '\\';
    pattern += text;
  } else {
    pc::File f;
    std::string path = pattern;
    path += '\\';
    path += text;
    path += kakuchosi;
    if (f.open(path, "r")) {
      take_plan(text);
      return -2;
    }
    locate(39, 0, 0);
    pc::con_printf("%8sはみつかりません", text.c_str());
    pc::sleep_seconds(1);
    return -1;
  }
  pattern += kakuchosi;
  const std::vector<std::string> names = plan_names(pattern, kakuchosi);
  if (names.size() > kListDir) {
    char message[300];
    std::snprintf(message, sizeof message, "表示ﾌｧｲﾙ(%s)を%d以下になるようにしてください", pattern.c_str(), kListDir);
    say(message, 2);
    return -1;
  }
  for (auto& name : listdir) name.clear();
  for (size_t i = 0; i < names.size(); ++i) listdir[i] = names[i];
  return filedisp(fmark);
}

// Return and Space do nothing on an empty cell.
int filedisp(int fmark) {
  WINDOW w;
  WINopen(&w, 1, 6, 80, 20, kWinCurved, 7, 4);
  const int cursor_before = cursormode();
  cursor(0);
  WINtitle(&w, 0, 0, 4, "献立ﾌｧｲﾙ一覧");
  WINtitle(&w, 1, 0, 4, fmark == 1 ? "ｽﾍﾟｰｽ:ﾏｰｸ ESC:確定せず ﾘﾀｰﾝ:確定" : "ESC:確定せず ﾘﾀｰﾝ:確定");
  WINcolor(&w, 7);
  for (int e = 0; e < kListDir; ++e) {
    WINdput(&w, (e % kPerLine) * kCell + 1, e / kPerLine + 1, listdir[static_cast<size_t>(e)].c_str());
  }
  int e = 0;
  int result = 0;
  while (result == 0) {
    cell_colour(e, listmark[static_cast<size_t>(e)] == 1 ? 38 : 39);
    const uint16_t key = pc::keyboard().read_raw();
    const bool empty = listdir[static_cast<size_t>(e)].empty();
    const int ch = key & 0xFF;
    const int code = key >> 8;
    if (ch == 13 && !empty) {
      listmark[static_cast<size_t>(e)] = 1;
      result = -2;
    } else if (ch == 27) {
      result = -1;
    } else if (ch == ' ' && !empty) {
      listmark[static_cast<size_t>(e)] = static_cast<int16_t>(listmark[static_cast<size_t>(e)] == 1 ? 0 : 1);
    }
    cell_colour(e, rest_colour(e));
    if (ch != 0) continue;
    if (code == pc::scan::kUp && e > 7) e -= kPerLine;
    if (code == pc::scan::kDown && e + kPerLine < kListDir) e += kPerLine;
    if (code == pc::scan::kLeft && e > 0) --e;
    if (code == pc::scan::kRight && e < kListDir - 1) ++e;
  }
  cursor(cursor_before);
  WINclose(&w);
  take_plan(listdir[static_cast<size_t>(e)]);
  return result;
}
