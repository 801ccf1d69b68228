// The one-day menu: the breakfast, lunch and dinner plans of a date found in KONDATE\,
// their rows written to the work files zorv0.tmp-zorv2.tmp, and then, only when all of
// it could be read and written, the sheet as one printer job.
#include "ichinichi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/allergen.h"
#include "common/bairitu.h"
#include "common/chumon.h"
#include "common/eiyoso.h"
#include "common/env.h"
#include "common/hozon.h"
#include "common/insatu.h"
#include "common/kondatefile.h"
#include "common/menu.h"
#include "common/message.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "ryori.h"

namespace {

constexpr int kMeals = 3;
constexpr char kMealLetters[kMeals + 1] = "AHB";
constexpr size_t kCell = 44;
constexpr size_t kFoodName = 20;
constexpr size_t kCategoryName = 4;
constexpr size_t kHeading = 5;
constexpr size_t kWorkLine = 255;

struct Meal {
  std::string base;  // the plan's files without their extension; empty without a plan
  FixedStr<5> name;
  float sums[kEiyosoMax] = {};
  int16_t counts[kUchiwakeMax] = {};
  float ninzu = 0;
  int orgninzu = 0;
  std::vector<int> foods;  // of the plan's rows, for its allergens
  bool planned() const { return !base.empty(); }
  std::string file(const char* extension) const { return base + extension; }
};

std::string cut(std::string_view text, size_t bytes) { return std::string(text.substr(0, pc::sjis_fit(text, bytes))); }

std::string work_file(int meal) { return "zorv" + std::to_string(meal) + ".tmp"; }

bool six_digits(std::string_view text) {
  if (text.size() != 6) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void say(const std::string& text) {
  const MessageBox box;
  pc::con_puts(text);
  pc::sleep_seconds(2);
}

// The sums and the diners of a meal's plan; a missing .CMR or .NIN counts zeros.
void read_meal(Meal& m, int umax) {
  pc::File cmr, nin;
  if (cmr.open(m.file(".CMR"), "r")) read_cmr(cmr, m.sums);
  if (nin.open(m.file(".NIN"), "r")) read_nin(nin, m.counts);
  m.ninzu = ninzu_of(m.counts, uchiwakekansan, umax);
  m.orgninzu = orgninzu_of(m.counts, umax);
}

// The one of the files found, with the folder in front; empty when there is none. Two or
// more end the program: a date and meal may have only one plan.
std::string the_one(std::string_view fpath, const std::vector<std::string>& found) {
  if (found.empty()) return {};
  std::string path(fpath);
  if (found.size() == 1) return path + found[0];
  pc::con_printf("%s以外に同一日付同食有。ひとつにしてください.", found.back().c_str());
  pc::sleep_seconds(3);
  pc::end_program(0);
}

// False when no meal of the date has a plan. The date's plans are found at once and then
// parted by their meal letter, as each meal's own pattern "A?YYMMDD.CMR" would find them.
bool find_meals(const char* yymmdd, Meal* meals) {
  const std::string folder = datapath("KONDATE\\");
  const std::vector<std::string> day = pc::dos_find(folder + "??" + yymmdd + ".CMR");
  bool any = false;
  for (int i = 0; i < kMeals; ++i) {
    const char letter = kMealLetters[i];
    std::vector<std::string> found;
    for (const std::string& name : day) {
      if (name[0] == letter || name[0] == letter - 'A' + 'a') found.push_back(name);
    }
    const std::string plan = the_one(folder, found);
    if (plan.empty()) continue;
    meals[i].base = plan.substr(0, plan.size() - 4);
    ahbout(letter, meals[i].name);
    any = true;
  }
  return any;
}

bool remove_work_files() {
  for (int i = 0; i < kMeals; ++i) {
    const std::string path = work_file(i);
    if (!pc::file_exists(path) || pc::dos_remove(path)) continue;
    say(path + "を削除できません");
    return false;
  }
  return true;
}

// The bytes of a data file read whole; none when it cannot be opened.
bool read_whole(const std::string& path, std::string& bytes) {
  pc::File f;
  if (!f.open(path, "rb")) return false;
  char buf[65536];
  for (size_t n; (n = f.read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
  return true;
}

// The food files every food line looks up, each read once for the whole sheet and then
// looked up in place, as read_name_line and read_element_at read them.
class FoodFiles {
 public:
  FoodFiles()
      : last_(lastshokuhinbango()),
        names_there_(read_whole(datapath("FNAME40.DAT"), names_)),
        table_there_(read_whole(datapath("FTABLE25.DAT"), table_)) {
    chumon_.load();
  }

  int last() const { return last_; }
  // At most 42 bytes of the food's line, up to and including its first LF.
  FixedStr<43> name(int n) const {
    if (!names_there_) arimasen(datapath("FNAME40.DAT"), 2);
    FixedStr<43> name;
    const size_t at = static_cast<size_t>(name_offset(n));
    if (n < 1 || at >= names_.size()) return name;
    const std::string_view line = std::string_view(names_).substr(at, kNameLine);
    name = line.substr(0, std::min(line.find('\n'), line.size() - 1) + 1);
    return name;
  }
  // The food's waste percentage; el holds its record after, as shokuhinelement leaves it.
  float haiki(int n) const {
    if (!table_there_) return 0;
    const size_t at = static_cast<size_t>(element_offset(n));
    const bool whole = n >= 1 && at + kElementSize <= table_.size();
    el = whole ? unpack_element(reinterpret_cast<const uint8_t*>(table_.data()) + at) : Element{};
    return el.haiki;
  }
  Chu order_record(int n) const { return chumon_.at(n); }

 private:
  int last_;
  std::string names_, table_;
  bool names_there_, table_there_;
  ChumonTable chumon_;
};

// A food line: its name and grams, and the quantity to order for the meal's diners.
std::string food_line(const KdtRow& row, float grams, const Meal& m, const FoodFiles& foods) {
  float haiki = 0;
  FixedStr<43> name;
  if (row.number <= foods.last()) {
    haiki = foods.haiki(row.number);
    if (row.number >= 1) name = foods.name(row.number);
  }
  const std::string_view line = name;
  ch = foods.order_record(row.number);  // ch holds the food's whole record, as its look-ups leave it
  const double suryo = chumon_suryo(grams, m.orgninzu, m.ninzu, haiki, ch);
  char text[128];
  std::snprintf(text, sizeof text, "  %20s %5.1lf ", cut(line.substr(0, line.find_first_of("\r\n")), kFoodName).c_str(),
                static_cast<double>(grams));
  std::string out = text;
  out += chumon_suryo_text(suryo, ch, "%5.1lf");
  return out;
}

// The meal's rows into its work file; false, said, when its plan cannot be read whole or
// the file cannot be written.
bool write_work_file(Meal& m, int meal, const FoodFiles& foods) {
  const std::string bai = m.file(".BAI");
  float grams[kDayRowsMax] = {};
  int count = 0, start = 0;
  if (loadsbairitu(bai.c_str(), grams, count, start, kDayRowsMax) != Loaded::Ok) return false;
  const std::string kdt = m.file(".KDT");
  pc::File f;
  if (!f.open(kdt, "r")) {
    say(kdt + "がありません");
    return false;
  }
  std::vector<KdtRow> rows;
  if (!read_kdt_rows(f, kdt, rows, kDayRowsMax)) return false;
  for (const KdtRow& row : rows) m.foods.push_back(row.number);
  pc::File out;
  const std::string path = work_file(meal);
  if (out.open_scratch(path, "wb")) {
    for (size_t l = 0; l < rows.size(); ++l) {
      const float g = static_cast<int>(l) < count ? grams[l] : 0.0f;
      out.puts((rows[l].number > 0 ? food_line(rows[l], g, m, foods) : rows[l].text) + "\r\n");
    }
  }
  if (out.close()) return true;
  report_unwritable(path);
  return false;
}

// Both food files must be there before anything is read of them.
bool food_files_there() {
  for (const char* name : {"FNAME40.DAT", "FTABLE25.DAT"}) {
    const std::string path = datapath(name);
    if (pc::file_exists(path)) continue;
    say(path + "がありません");
    return false;
  }
  return true;
}

class Sheet {
 public:
  Sheet(pc::File& prn, int retu) : prn_(prn), retu_(retu) {}

  void line(const std::string& text) {
    kaisiretu(retu_, prn_);
    prn_.puts(text);
  }
  // The three cells of a block line; breakfast and lunch are filled up to 44 bytes.
  void cells(const std::string (&texts)[kMeals], const char* end = "\r\n") {
    std::string text;
    for (int i = 0; i < kMeals; ++i) {
      text += texts[i];
      if (i < kMeals - 1 && texts[i].size() < kCell) text.append(kCell - texts[i].size(), ' ');
    }
    line(text + end);
  }

 private:
  pc::File& prn_;
  int retu_;
};

bool shown(int j) { return hihyoji[j] != 'N'; }

std::string value_text(float v, int j) {
  char text[64];
  std::snprintf(text, sizeof text, keta_format(sketa[j], "", " ").c_str(), static_cast<double>(v));
  return text;
}

void print_totals(Sheet& sheet, const Meal* meals) {
  std::string names = "        ";
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (!shown(j)) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%5s ", cut(kname[j], kHeading).c_str());
    names += text;
  }
  sheet.line(names + "\r\n");
  float day[kEiyosoMax] = {};
  for (int i = 0; i < kMeals; ++i) {
    const Meal& m = meals[i];
    if (!m.planned()) {
      sheet.line("[****] \r\n");
      continue;
    }
    std::string text = "[";
    text += m.name.c_str();
    text += "] ";
    for (int j = 0; j < kEiyosoMax; ++j) {
      day[j] += m.sums[j];
      if (shown(j)) text += value_text(m.sums[j], j);
    }
    sheet.line(text + "\r\n");
  }
  std::string text = "[合計] ";
  for (int j = 0; j < kEiyosoMax; ++j) {
    if (shown(j)) text += value_text(day[j], j);
  }
  sheet.line(text + "\r\n\r\n");
}

void print_diners(Sheet& sheet, const Meal* meals, int umax) {
  std::vector<std::string> categories = uchiwake_names();
  categories.resize(static_cast<size_t>(umax));
  std::string heads[kMeals], names[kMeals], servings[kMeals], counts[kMeals], columns[kMeals];
  for (int i = 0; i < kMeals; ++i) {
    const Meal& m = meals[i];
    char text[32];
    std::snprintf(text, sizeof text, "[%s]", m.planned() ? m.name.c_str() : "****");
    heads[i] = text;
    for (const std::string& name : categories) {
      std::snprintf(text, sizeof text, "%s  ", cut(name, kCategoryName).c_str());
      names[i] += text;
    }
    names[i] += "合計";
    for (int j = 0; j < umax; ++j) {
      servings[i] += "      ";
      std::snprintf(text, sizeof text, " %3d  ", m.counts[j]);
      counts[i] += text;
    }
    std::snprintf(text, sizeof text, "(%5.1lf)", static_cast<double>(m.ninzu));
    servings[i] += text;
    std::snprintf(text, sizeof text, " %3d ", m.orgninzu);
    counts[i] += text;
    columns[i] = "  料理名／食品名       数量  注文";
  }
  sheet.cells(heads);
  sheet.cells(names);
  sheet.cells(servings);
  sheet.cells(counts, "\r\n\r\n");
  sheet.cells(columns);
}

// Each meal's allergens, wrapped within its column.
void meal_allergens(const Meal* meals, std::vector<std::string>* lines) {
  const AllergenNames names = load_allergen_names();
  const AllergenTable table = load_allergen_table(names);
  for (int i = 0; i < kMeals; ++i) lines[i] = allergen_label_lines(names, allergens_of(table, meals[i].foods), kCell - 2);
}

// The rows of the three work files side by side, each meal's allergens under its last row,
// until every one is printed.
void print_rows(Sheet& sheet, const Meal* meals) {
  pc::File files[kMeals];
  bool more[kMeals];
  std::vector<std::string> allergens[kMeals];
  meal_allergens(meals, allergens);
  size_t after[kMeals] = {};
  for (int i = 0; i < kMeals; ++i) more[i] = meals[i].planned() && files[i].open(work_file(i), "rb");
  for (;;) {
    std::string cells[kMeals];
    bool any = false;
    for (int i = 0; i < kMeals; ++i) {
      more[i] = more[i] && read_work_line(files[i], cells[i]);
      if (!more[i]) cells[i] = after[i] < allergens[i].size() ? allergens[i][after[i]++] : std::string();
      any = any || !cells[i].empty() || more[i];
    }
    if (!any) return;
    sheet.cells(cells);
  }
}

// False, and said, when the printer job could not be written.
bool print_sheet(const char* yymmdd, const Meal* meals, int umax) {
  int fgyo = 1, retu = 2;
  insatukaisi(fgyo, retu);
  pc::name_next_printer_job({"一日献立", yymmdd});
  pc::File prn;
  if (!open_printer(prn)) {
    say_message("PRNに書き込めません");
    return false;
  }
  kaisigyo(fgyo, prn);
  Sheet sheet(prn, retu);
  int yr = 0, mo = 0, da = 0;
  FixedStr<3> you;
  zorvyoubi(yr, mo, da, you, yymmdd);
  char today_text[16];
  todayis(today_text);
  char text[160];
  std::snprintf(text, sizeof text, "========%2d年%2d月%2d日（%s）の一日献立表====[作成日:%s]===\r\n\r\n", yr, mo, da,
                you.c_str(), today_text);
  sheet.line(text);
  print_totals(sheet, meals);
  print_diners(sheet, meals, umax);
  print_rows(sheet, meals);
  if (prn.close()) return true;
  say_message("PRNに書き込めません");
  return false;
}

}  // namespace

void dkondate() {
  WINDOW w;
  WINopen(&w, 10, 15, 25, 17, kWinShadow, 5, 6, 33);
  WINtitle(&w, 0, 0, 36, "YYMM(DD)");
  char text[7] = "";
  readstr(text, 6, 11, 16, 0);
  WINclose(&w);
  const std::string typed = text;
  if (typed.size() == 6) {
    const Ichinichi result = six_digits(typed) ? daykondate(text) : Ichinichi::NoPlan;
    locate(9, 17, 0);
    if (result == Ichinichi::Printed) pc::con_puts("印刷中                   ");
    if (result == Ichinichi::NoPlan) {
      pc::con_puts("その日の献立はありません");
      pc::sleep_seconds(2);
    }
    return;
  }
  if (typed.size() != 4) return;
  WINopen(&w, 10, 15, 74, 21, kWinShadow, 5, 6, 33);
  char title[32];
  std::snprintf(title, sizeof title, "一日献立[%s]", text);
  WINtitle(&w, 0, 0, 36, title);
  locate(10, 15, 1);
  char line[16];
  pc::console().read_line(line, sizeof line);
  WINclose(&w);
}

Ichinichi daykondate(char* yymmdd) {
  finish_saves();
  Meal meals[kMeals];
  if (!find_meals(yymmdd, meals)) {
    yymmdd[0] = '\0';
    return Ichinichi::NoPlan;
  }
  initsketa();
  int umax = 0;
  ukansanload(uchiwakekansan, umax);
  for (Meal& m : meals) {
    if (m.planned()) read_meal(m, umax);
  }
  if (!food_files_there() || !remove_work_files()) return Ichinichi::Refused;
  const FoodFiles foods;
  for (int i = 0; i < kMeals; ++i) {
    if (meals[i].planned() && !write_work_file(meals[i], i, foods)) return Ichinichi::Refused;
  }
  return print_sheet(yymmdd, meals, umax) ? Ichinichi::Printed : Ichinichi::Refused;
}

bool read_work_line(pc::File& f, std::string& cell) { return read_text_line(f, cell, kWorkLine); }
