/*
 * Reads and writes the group list and the dishes of a group, and fills the working table hyo that
 * a dish is edited in. The calls build on each other: initgroup fills the group names, a choice
 * sets ryorigroupbango, ryoriload reads that group's list, and ryoribango then picks the dish
 * whose .RYO and .BAI initshokuhin turns into rows. Paths are built from those two indexes at the
 * moment of the call, so both must be set first. The dish loads collect their input apart and
 * change the table only after their checks, and ryorisave writes the rows back once foods_read
 * agrees.
 */
#include "ryori.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/hozon.h"
#include "common/menu.h"
#include "common/namae.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "platform/commit.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "sonmo.h"

FixedStr<11> ryorigroupname[kGroupMax];
int16_t groupmax = 0;
int16_t ryorigroupbango = 0;
FixedStr<40> ryoriname[kRyoriMax];
int16_t ryoribangomax = 0;
int16_t ryoribango = 0;
WorkTable hyo;
int sonmo[kEiyosoMax];

namespace {

constexpr size_t kGroupLine = 10;   // the slot holds 10 bytes
constexpr size_t kEntryLine = 39;   // a dish entry
constexpr size_t kRowLine = 79;
constexpr size_t kHeaderMax = 39;

// A group line that cannot be a directory name: the group stays unnamed, and its
// line is written back as it was.
FixedStr<11> refused_groupname[kGroupMax];

// The current group's list was longer than the table holds, so none of it was loaded.
bool ryorilist_refused = false;

std::string group_list_path() { return datapath("環境設定.DAT"); }

std::string dish_list_path() { return group_dir(ryorigroupbango) + "\\料理一覧.DAT"; }

// The file name is ryoribango itself, counted from 1: dish 7 with ".RYO" is 7.RYO in the current
// group's directory.
std::string dish_file(const char* extension) {
  return group_dir(ryorigroupbango) + "\\" + std::to_string(ryoribango) + extension;
}

// Both arrays are emptied together, so that savegroup cannot write back a line refused in an
// earlier load.
void initgroup_clear() {
  groupmax = 0;
  for (int i = 0; i < kGroupMax; ++i) {
    ryorigroupname[i].clear();
    refused_groupname[i].clear();
  }
}

std::string_view without_line_end(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// The food numbers of a .RYO file, its first four characters a line.
Loaded read_food_numbers(pc::File& f, int start, std::vector<int>& numbers) {
  // The limit counts the rows already in the table: with start 10, 49 numbers fit and a fiftieth
  // line refuses the whole file. hyo is not touched here, so a refusal leaves its rows as they
  // were.
  std::string line;
  while (read_text_line(f, line, kRowLine)) {
    if (start + static_cast<int>(numbers.size()) >= kRowsMax) {
      pc::con_printf("   %d以内の食品数になるようにしてください", kSlots);
      pc::sleep_seconds(3);
      return Loaded::TooLong;
    }
    numbers.push_back(text_int(std::string_view(line).substr(0, 4)));
  }
  return Loaded::Ok;
}

}  // namespace

std::string group_dir(int i) { return datapath(ryorigroupname[i].c_str()); }

FixedStr<40> header_text(std::string_view group, std::string_view entry) {
  std::string text = "[";
  text += group;
  text += ']';
  text += without_line_end(entry);
  return fit_header(text);
}

FixedStr<40> fit_header(std::string_view text) {
  if (text.size() <= kHeaderMax) return FixedStr<40>(text);
  const bool marked = text.find('*') != std::string_view::npos;
  // A plain cut at 39 bytes could split a two-byte Shift-JIS character, so sjis_fit gives the
  // length.
  std::string cut(text.substr(0, pc::sjis_fit(text, kHeaderMax)));
  if (marked && cut.find('*') == std::string::npos) {
    cut.resize(pc::sjis_fit(cut, kHeaderMax - 1));
    cut += '*';
  }
  return FixedStr<40>(cut);
}

namespace {

// Row i from the food in el, or zeros for a food not read.
void row_from_el(int i) {
  // unread[i] must be set before the call: when nothing was read for this row, el may still hold
  // another food.
  if (hyo.unread[i]) {
    for (float& v : hyo.element[i]) v = 0;
    hyo.haiki[i] = 0;
    hyo.gun[i] = 0;
    return;
  }
  // sonmo holds percentages: with 80 there and 50 in the food, the row gets 0.8 * 50 = 40. The
  // product is stored, so a later change of sonmo does not reach rows already filled, and dishes
  // with different losses can share the table.
  for (int j = 0; j < kEiyosoMax; ++j) hyo.element[i][j] = (static_cast<float>(sonmo[j]) / 100.0f) * el.element[j];
  hyo.haiki[i] = el.haiki;
  hyo.gun[i] = el.gun;
}

// At most the first size bytes of a file, in one read: the rows of a plan then cost no
// seek and read each.
bool read_front(const std::string& path, long size, std::unique_ptr<uint8_t[]>& bytes, size_t& length) {
  pc::File f;
  if (!f.open(path, "rb")) return false;
  // The smaller of the file's size and the wanted size, with a negative value taken as 0. The read
  // may still give less, so callers must go by length.
  const size_t room = static_cast<size_t>(std::clamp(pc::file_size(path), 0L, std::max(size, 0L)));
  bytes = std::make_unique_for_overwrite<uint8_t[]>(room);
  length = f.read(bytes.get(), room);
  return true;
}

}  // namespace

void row_from_food(int i, int n) {
  pc::File table;
  const bool open = table.open(datapath("FTABLE25.DAT"), "rb");
  // Without the table file even a valid number is unread, which lets foods_read stop a save later.
  hyo.unread[i] = n < 1 || n > lastshokuhinbango() || !open;
  if (!hyo.unread[i]) read_element_at(table, n);
  row_from_el(i);
}

// The foods beyond the last name are never read: only the table's bytes before them are kept.
FoodTable::FoodTable() : last_(lastshokuhinbango()) {
  // The offset of the record after the last food is also the number of bytes that all records up
  // to it take.
  open_ = read_front(datapath("FTABLE25.DAT"), element_offset(last_ + 1), table_, table_size_);
}

// A food the table's bytes end before reads as zeros, as a short read of the file does.
void FoodTable::row(int i, int n) {
  hyo.unread[i] = n < 1 || n > last_ || !open_;
  if (!hyo.unread[i]) {
    const size_t at = static_cast<size_t>(element_offset(n));
    // The whole record must lie within the bytes read. A food beyond them is not marked unread.
    el = at + kElementSize <= table_size_ ? unpack_element(table_.get() + at) : Element{};
  }
  row_from_el(i);
}

Loaded Ryo::initgroup() {
  const std::string path = group_list_path();
  pc::File f;
  if (!f.open(path, "r")) {
    initgroup_clear();
    pc::con_printf("%sがありません.", path.c_str());
    return Loaded::Missing;
  }
  return initgroup(f, path);
}

Loaded Ryo::initgroup(pc::File& f, const std::string& path) {
  initgroup_clear();
  std::string line;
  const int count = read_text_line(f, line, kGroupLine) ? text_int(line) : 0;
  if (count > kGroupMax) {
    report_too_long(path.c_str(), kGroupMax);
    // groupmax is still 0 here, because the table was cleared before the count was read.
    return Loaded::TooLong;
  }
  groupmax = static_cast<int16_t>(count < 0 ? 0 : count);
  // When the file has fewer names than its count says, the remaining groups stay unnamed and
  // groupmax keeps the count.
  for (int i = 0; i < groupmax && read_text_line(f, line, kGroupLine); ++i) {
    if (namae_ok(line)) {
      ryorigroupname[i] = line;
      continue;
    }
    // Kept at the same index, so that later groups keep their numbers and savegroup finds the line
    // in its place.
    refused_groupname[i] = line;
    report_bad_namae(line);
  }
  return Loaded::Ok;
}

bool Ryo::savegroup() {
  const std::string path = group_list_path();
  pc::File f;
  bool ok = f.open(path, "w") && f.printf("%d\n", groupmax) >= 0;
  for (int i = 0; ok && i < groupmax; ++i) {
    // A refused line is written only while its group is unnamed; a name entered since then
    // replaces it.
    const FixedStr<11>& name = ryorigroupname[i].empty() ? refused_groupname[i] : ryorigroupname[i];
    ok = f.printf("%s\n", name.c_str()) >= 0;
  }
  // The close is part of the test, because buffered text may reach the disk only then.
  if (ok && f.close()) return true;
  report_unwritable(path);
  return false;
}

void Ryo::makedir(int x, int y) {
  clear_screen();
  int line = y;
  for (int i = 0; i < groupmax; ++i) {
    // An unnamed group's path would be the data directory itself. The output line moves on only
    // for a directory that dos_mkdir made.
    if (ryorigroupname[i].empty() || !pc::dos_mkdir(group_dir(i))) continue;
    locate(x, ++line, 0);
    pc::con_printf("料理ｸﾞﾙｰﾌﾟ%d %s新規作成", i + 1, ryorigroupname[i].c_str());
  }
}

void Ryo::ryoriload() {
  finish_saves();
  const std::string path = dish_list_path();
  pc::File f;
  ryorilist_refused = false;
  // Without a list, ryoriname and ryoribangomax stay as they are; initryori empties them before it
  // calls this.
  if (!f.open(path, "r")) {
    locate(40, 1, 0);
    pc::con_printf("[%-8s]には料理ﾃﾞｰﾀ未登録です", ryorigroupname[ryorigroupbango].c_str());
    return;
  }
  ryoriload(f, path);
}

Loaded Ryo::ryoriload(pc::File& f, const std::string& path) {
  ryorilist_refused = false;
  std::vector<std::string> entries;
  std::string line;
  while (read_text_line(f, line, kEntryLine)) {
    // Fifty entries fit; one more refuses the list before ryoriname has been changed.
    if (entries.size() == kRyoriMax) {
      report_too_long(path.c_str(), kRyoriMax);
      ryorilist_refused = true;
      return Loaded::TooLong;
    }
    entries.push_back(line);
  }
  for (size_t k = 0; k < entries.size(); ++k) ryoriname[k] = entries[k];
  ryoribangomax = static_cast<int16_t>(entries.size());
  return Loaded::Ok;
}

// A list that was refused for its length takes no new dish: the new one would be
// numbered as if the list were empty.
bool Ryo::ryori_shinki() {
  if (ryorilist_refused || ryoribangomax >= kRyoriMax) {
    report_too_long(dish_list_path().c_str(), kRyoriMax);
    return false;
  }
  // With 7 dishes the new one gets number 8 and goes into slot 7. Only memory changes here;
  // ryorisave(1) writes the list.
  ryoribango = static_cast<int16_t>(ryoribangomax + 1);
  ryoribangomax = ryoribango;
  char entry[64];
  std::snprintf(entry, sizeof entry, "%d,%s", ryoribango, "料理名未登録");
  ryoriname[ryoribango - 1] = entry;
  return true;
}

int Ryo::initshokuhin(int rkflag) {
  finish_saves();
  const std::string ryo_path = dish_file(".RYO");
  const std::string bai_path = dish_file(".BAI");
  pc::File ryo, bai;
  if (!ryo.open(ryo_path, "r")) {
    locate(40, 0, 0);
    pc::con_printf("%sはありません.\n", ryo_path.c_str());
    return kRyoriNoFile;
  }
  if (!bai.open(bai_path, "r")) {
    report_missing_bai(bai_path.c_str());
    return kRyoriRefused;
  }
  return initshokuhin(rkflag, ryo, bai);
}

int Ryo::initshokuhin(int rkflag, pc::File& ryo, pc::File& bai) {
  // The dish's own entry decides its losses, and sonmo must hold them before foods.row computes
  // the first row.
  sonmoload(sonmo, astaflag(ryoriname[ryoribango - 1].c_str()));
  // Any nonzero rkflag appends after the present rows; 0 starts again at row 0.
  const int start = rkflag != 0 ? hyo.shokuhinbangomax : 0;
  std::vector<int> numbers;
  if (read_food_numbers(ryo, start, numbers) != Loaded::Ok) return kRyoriRefused;
  // Filled apart from hyo, so that a refused .BAI does not leave the table half loaded.
  float quantities[kSlots];
  int after = start;
  int count = start;
  if (loadsbairitu(bai, dish_file(".BAI").c_str(), quantities, count, after, kRowsMax) != Loaded::Ok) {
    return kRyoriRefused;
  }
  FoodTable foods;
  for (int i = start; i < count; ++i) {
    const size_t k = static_cast<size_t>(i - start);
    // A row that has a quantity but no number gets food number 0, and so zeros for its values.
    hyo.shokuhinbango[i] = static_cast<int16_t>(k < numbers.size() ? numbers[k] : 0);
    hyo.shokuhinbairitu[i] = quantities[i];
    hyo.shokuhinname[i].clear();
    foods.row(i, hyo.shokuhinbango[i]);
  }
  hyo.shokuhinbangomax = static_cast<int16_t>(count);
  return kRyoriLoaded;
}

int Ryo::add_ryori_rows() {
  // With 12 rows present, the header becomes row 12 and the foods start at 13. It must be counted
  // before initshokuhin(1), which appends at shokuhinbangomax and would overwrite it. When that
  // load does not succeed, the header row stays counted.
  const int header = hyo.shokuhinbangomax;
  hyo.shokuhinbango[header] = 0;
  hyo.shokuhinbairitu[header] = 0;
  hyo.shokuhinname[header] = header_text(ryorigroupname[ryorigroupbango], ryoriname[ryoribango - 1]);
  elementclr(header);
  hyo.shokuhinbangomax = static_cast<int16_t>(header + 1);
  return initshokuhin(1);
}

bool foods_read() {
  for (int i = 0; i < hyo.shokuhinbangomax; ++i) {
    if (hyo.shokuhinbango[i] <= 0 || !hyo.unread[i]) continue;
    // A missing file is given as the cause first; the food number is named only when both files
    // exist.
    for (const char* name : {"FTABLE25.DAT", "FNAME40.DAT"}) {
      const std::string path = datapath(name);
      if (pc::file_exists(path)) continue;
      pc::con_printf("%sがないので保存できません", path.c_str());
      pc::sleep_seconds(2);
      return false;
    }
    pc::con_printf("食品番号%dの値が読めないので保存できません", hyo.shokuhinbango[i]);
    pc::sleep_seconds(2);
    return false;
  }
  return true;
}

// The list, the .RYO and the .BAI are replaced together, or none of them.
bool Ryo::ryorisave(int ryorinameflag) {
  if (!foods_read()) return false;
  pc::Commit files(loadfpath());
  const std::string ryo = dish_file(".RYO");
  // The list is rewritten only when an entry changed: a new dish passes 1, and so does a rename.
  if (ryorinameflag == 1) {
    if (pc::File* list = files.rewrite(dish_list_path(), "w")) {
      for (int k = 0; k < ryoribangomax; ++k) list->printf("%s\n", std::string(without_line_end(ryoriname[k])).c_str());
    }
  }
  pc::File* numbers = files.rewrite(ryo, "w");
  pc::File* quantities = files.rewrite(dish_file(".BAI"), "w");
  // Both files get one line per row in the same order, which is how loading pairs a number with
  // its quantity.
  for (int i = 0; numbers && quantities && i < hyo.shokuhinbangomax; ++i) {
    numbers->printf("%04d\n", hyo.shokuhinbango[i]);
    // The file holds hundreds of grams: 150 g is written as 1.500000.
    quantities->printf("%lf\n", static_cast<double>(hyo.shokuhinbairitu[i] / 100));
  }
  // The results of the single printf calls are not looked at; commit alone decides whether the
  // save succeeded.
  if (files.commit()) return true;
  report_unwritable(files.failed_name());
  return false;
}

void Ryo::elementclr(int ii) {
  // A header has no values to read, so a flag left by a food formerly in this row must go.
  hyo.unread[ii] = false;
  for (float& v : hyo.element[ii]) v = 0;
  hyo.haiki[ii] = 0;
  hyo.gun[ii] = 0;
}
