// ﾃﾞｰﾀ変換: the food table of 20 nutrients and the name file of the older release
// become FTABLE25.DAT and FNAME40.DAT, the old files are kept as .OLD, and the order
// data follows (chumonhenkan.cpp). The two food files are converted together or not at
// all, and never over newer files.
#include "henkan.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/menu.h"
#include "common/textline.h"
#include "platform/commit.h"
#include "platform/machine.h"

namespace {

constexpr size_t kFoodnameLimit = 79;  // FOODNAME.DAT lines are read with 79 bytes
constexpr int kHalf = 40;              // the messages stand in the right half of the screen

// One food file of the older release and what it becomes.
struct Conversion {
  const char* old_name;
  const char* new_name;
  const char* backup;
  const char* read_mode;
  const char* write_mode;
  const char* missing;
  const char* renamed;
  int renamed_pause;
  long (*count)(pc::File& old);  // records or lines of the old file
  bool (*write)(pc::File& old, pc::File& out);
};

long ftable_count(pc::File& old) {
  Element e;
  long n = 0;
  while (read_ftable_org(old, e)) ++n;
  return n;
}

long foodname_count(pc::File& old) {
  FixedStr<41> name;
  long n = 0;
  while (read_foodname(old, name)) ++n;
  return n;
}

bool ftable_henkan(pc::File& old, pc::File& out) {
  Element e;
  while (read_ftable_org(old, e)) {
    if (!write_element(out, e)) return false;
  }
  return true;
}

bool foodname_henkan(pc::File& old, pc::File& out) {
  FixedStr<41> name;
  while (read_foodname(old, name)) {
    if (out.printf("%s\n", name.c_str()) < 0) return false;
  }
  return true;
}

const Conversion kConversions[] = {
    {"FTABLE.DAT", "FTABLE25.DAT", "FTABLE.OLD", "rb", "wb", "ftable.datがありません        ",
     "FTABLE.DATをFTABLE.OLDにRENAME", 1, ftable_count, ftable_henkan},
    {"FOODNAME.DAT", "FNAME40.DAT", "FOODNAME.OLD", "r", "w", "foodname.datがありません          ",
     "FOODNAME.DATをFOODNAME.OLDにRENAME", 0, foodname_count, foodname_henkan},
};

using Conversions = std::vector<const Conversion*>;

bool open_old(pc::File& f, const Conversion& c) { return f.open(datapath(c.old_name), c.read_mode); }

// The conversions whose old file is there; each missing one is said.
Conversions present() {
  Conversions todo;
  for (const Conversion& c : kConversions) {
    pc::File f;
    if (open_old(f, c)) {
      todo.push_back(&c);
      continue;
    }
    henkan_hyoji(3, "%s", c.missing);
    pc::sleep_seconds(1);
  }
  return todo;
}

// Neither the newer files nor the backups may exist, whichever old file is there: old
// names must never stand beside newer records.
bool targets_free() {
  for (const Conversion& c : kConversions) {
    for (const char* name : {c.new_name, c.backup}) {
      const std::string path = datapath(name);
      if (!pc::file_exists(path)) continue;
      henkan_hyoji(3, "%sがすでにあります", path.c_str());
      pc::sleep_seconds(1);
      return false;
    }
  }
  return true;
}

int counted(const Conversion& c) {
  pc::File f;
  if (!open_old(f, c)) return 0;
  return static_cast<int>(std::min<long>(c.count(f), INT_MAX));
}

// Name n must stay food n: both files hold the same number of foods.
bool counts_agree(const Conversions& todo) {
  if (todo.size() < 2) return true;
  const int records = counted(*todo[0]);
  const int names = counted(*todo[1]);
  if (records == names) return true;
  henkan_hyoji(3, "%sと%sの件数が違います(%d件と%d件)", datapath(todo[0]->old_name).c_str(),
               datapath(todo[1]->old_name).c_str(), records, names);
  pc::sleep_seconds(1);
  return false;
}

bool convert(const Conversion& c, pc::Commit& set) {
  const std::string path = datapath(c.new_name);
  pc::File old;
  if (!open_old(old, c)) {
    henkan_hyoji(3, "%s", c.missing);
    pc::sleep_seconds(1);
    return false;
  }
  pc::File* out = set.rewrite(path, c.write_mode);
  if (out != nullptr && c.write(old, *out)) return true;
  henkan_unwritable(3, path);
  return false;
}

// The new files, and the old ones as .OLD, take their places together or not at all.
Step shokuhin_henkan() {
  const Conversions todo = present();
  if (todo.empty() || !targets_free() || !counts_agree(todo)) return Step::Skipped;
  pc::Commit set(loadfpath());
  for (const Conversion* c : todo) {
    if (!convert(*c, set)) return Step::Failed;
  }
  for (const Conversion* c : todo) set.move(datapath(c->old_name), datapath(c->backup));
  if (!set.commit()) {
    henkan_unwritable(3, set.failed_name());
    return Step::Failed;
  }
  for (const Conversion* c : todo) {
    henkan_hyoji(2, "%s", c->renamed);
    pc::sleep_seconds(c->renamed_pause);
  }
  return Step::Done;
}

}  // namespace

// Blanks after a short message wipe what a longer one left on the line; a message too
// long for the right half of the screen ends at its last column.
void henkan_hyoji(int y, const char* fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  const int width = static_cast<int>(std::strlen(text));
  locate(width <= kHalf ? kHalf : std::max(0, 2 * kHalf - width), y, 0);
  pc::con_printf("%-40s\n", text);
}

void henkan_unwritable(int y, const std::string& path) {
  henkan_hyoji(y, "%s", "");
  locate(kHalf, y, 0);
  report_unwritable(path);
}

bool read_ftable_org(pc::File& f, Element& e) {
  Element_org old;
  if (!read_element_org(f, old)) return false;
  e = Element{};
  std::copy(std::begin(old.element), std::end(old.element), e.element);
  e.haiki = old.haiki;
  e.gun = old.gun;
  return true;
}

bool read_foodname(pc::File& f, FixedStr<41>& name) {
  std::string line;
  if (!read_text_line(f, line, kFoodnameLimit)) return false;
  name = name40(line.c_str());
  return true;
}

void henkan() {
  henkan_hyoji(1, "ZORV ver1.16のﾃﾞｰﾀを新形式に変換");
  henkan_hyoji(4, "しばらくお待ち下さい");
  const Step foods = shokuhin_henkan();
  const Step orders = chumonhenkan_step();
  const bool failed = foods == Step::Failed || orders == Step::Failed;
  const bool done = foods == Step::Done || orders == Step::Done;
  henkan_hyoji(4, "%s", !failed && done ? "変換終了しました    " : "");
}
